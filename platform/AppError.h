#pragma once

#include <QString>
#include <exception>
#include <string>

// A failure as the program's traps see it: a number and a description.
// The program's own failures keep their classic numbers; a database failure carries
// its SQLite result code, and the statement that failed apart from the description: the
// error log keeps it for support, a box shows only the description.
class AppError : public std::exception {
public:
    enum : int {
        InvalidCall = 5,
        WrongMaskLength = 10,
        FileNotFound = 53,
        FileExists = 58,
        PermissionDenied = 70,
        PathError = 75,
        InvalidValue = 380,
    };

    AppError(int code, QString text, QString failedStatement = QString())
        : number(code), description(std::move(text)), statement(std::move(failedStatement)),
          utf8(description.toStdString()) {}

    const char* what() const noexcept override { return utf8.c_str(); }

    // The description and, in brackets, the statement that failed: the error log's text.
    QString LogText() const {
        return statement.isEmpty()
                   ? description
                   : description + QStringLiteral(" [") + statement + QLatin1Char(']');
    }

    int number;
    QString description;
    QString statement; // empty unless a database statement failed

private:
    std::string utf8;
};
