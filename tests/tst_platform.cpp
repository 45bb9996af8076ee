// Settings, translation, date texts, the error log and the window services.
#include "AppError.h"
#include "AssistiveClient.h"
#include "BusyPointer.h"
#include "Database.h"
#include "Page.h"
#include "ProgressThrottle.h"
#include "Settings.h"
#include "ShownWhole.h"
#include "TestHome.h"
#include "TextLimit.h"
#include "Translator.h"
#include "WorkProgress.h"
#include "mErrorHandler.h"
#include "mSupport.h"

#include <QCursor>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QtTest>

// Registers SettingKey with Qt's meta-type system so that it can serve as a column type of a
// data-driven table through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(SettingKey)

class tst_platform : public QObject {
    Q_OBJECT
private slots:
    // Each slot ending in _data fills the rows of the slot of the same name, and QtTest runs that
    // slot once for each row.
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void settingsFallBackToDefaults();
    void settingsDamage_data();
    void settingsDamage();
    void settingNamesOfEarlierVersions_data();
    void settingNamesOfEarlierVersions();
    void languageNumbers_data();
    void languageNumbers();
    void formatStr_data();
    void formatStr();
    void sqlDateTexts_data();
    void sqlDateTexts();
    void errorLogLines();
    void codePointLimit_data();
    void codePointLimit();
    void formBoxesShowTheirLimitWhole_data();
    void formBoxesShowTheirLimitWhole();
    void busyPointerEndsWithItsScope();
    void progressDialogHasOneOwner();
    void progressThrottle();
    void heldPageButtons_data();
    void heldPageButtons();
    void heldPageLeavesItsDialogsAlone();
    void heldButtonGivesTheFocusBack_data();
    void heldButtonGivesTheFocusBack();
};

// The rows hold text that an INI writer must quote or escape: blanks at both ends, commas, quotes,
// a line break, a backslash, equals signs, a semicolon, non-ASCII letters, an empty value and a
// value shaped like a section header.
void tst_platform::settingsRoundTrip_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "ACME Security";
    QTest::newRow("blanks kept") << "  ACME, Inc.  ";
    QTest::newRow("comma and quote") << "a,b \"c\"";
    QTest::newRow("empty") << "";
    QTest::newRow("non-ASCII") << "Überwachung GmbH";
    QTest::newRow("line break and backslash") << "North\nGate \\ 2";
    QTest::newRow("equals and semicolon") << "a=b; c";
    QTest::newRow("starts like a section") << "[night]";
}

void tst_platform::settingsRoundTrip() {
    // The home lives for the whole test, and the startsWith check below expects the settings file
    // to lie under its config path.
    TestHome home(false);
    QFETCH(QString, value);
    Settings::SaveSetting("Properties", "CompanyInfo1", value);
    // The third argument is only a default, so it would show up here only if the value failed to
    // come back unchanged.
    QCOMPARE(Settings::GetSetting("Properties", "CompanyInfo1", "default"), value);
    Settings::SaveBool("Properties", "AutoSetTime", false);
    // A boolean is stored as the word False, so reading the same key as text gives that word.
    QCOMPARE(Settings::GetSetting("Properties", "AutoSetTime"), QString("False"));
    QVERIFY(Settings::FileName().startsWith(home.file("config")));
    // The store's own file is never taken for a damaged one.
    QFile file(Settings::FileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(Settings::DamageIn(file.readAll()), QString());
}

void tst_platform::settingsFallBackToDefaults() {
    TestHome home(false);
    {
        // A QSettings with the same format, scope and names opens the file that Settings reads.
        // The inner scope destroys it, which writes its values to disk before the reads below.
        QSettings raw(QSettings::IniFormat, QSettings::UserScope, "Trevano Lite", "Trevano Lite");
        raw.setValue("Properties/Language", "Deutsch");
        raw.setValue("Info/LastLogin", "");
        raw.setValue("Properties/AutoSetTime", "yes please");
        raw.setValue("Settings/Maximized", "TRUE");
    }
    // A language name where a number is expected makes GetInt return its default, here -1.
    QCOMPARE(Settings::GetInt("Properties", "Language", -1), -1);
    // An empty text also falls back to the default rather than reading as 0.
    QCOMPARE(Settings::GetInt("Info", "LastLogin", 1), 1);
    // Text that is no boolean word gives the default, here true.
    QCOMPARE(Settings::GetBool("Properties", "AutoSetTime", true), true);
    // The upper-case word TRUE still reads as true, although the default is false.
    QCOMPARE(Settings::GetBool("Settings", "Maximized", false), true);
    // A key the file lacks gives the default that was passed in.
    QCOMPARE(Settings::GetSetting("Settings", "Missing", "6690"), QString("6690"));
}

void tst_platform::settingsDamage_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why"); // empty: a sound settings file
    QTest::newRow("empty") << QByteArray() << "";
    // A mark at the start, CRLF line ends, comment lines that start with ; or #, blanks around =
    // and an empty line are all accepted, so a file edited by hand is not taken for damage.
    QTest::newRow("hand-edited: mark, CRLF, comments, blanks")
        << QByteArray("\xEF\xBB\xBF; mine\r\n[Info]\r\n LastLogin = 1\r\n# old\r\n\r\n") << "";
    // The backslash at a line's end carries the value on to the next line, so the indented b is
    // not judged as a line of its own.
    QTest::newRow("continued line") << QByteArray("[Properties]\nCompanyInfo1=a\\\n b\n") << "";
    // A file of nothing but NUL bytes has no malformed line, yet it must still be rejected.
    QTest::newRow("NUL bytes of a power loss") << QByteArray(300, '\0') << "it holds NUL bytes";
    // The NUL check still applies when sound lines come first.
    QTest::newRow("NUL bytes after sound lines")
        << QByteArray("[Info]\nLastLogin=1\n") + QByteArray(40, '\0') << "it holds NUL bytes";
    QTest::newRow("binary junk") << QByteArray("\x89PNG\r\n\x1a\n") << "it is not UTF-8 text";
    QTest::newRow("Latin-1 text") << QByteArray("[Properties]\nCompanyInfo1=Caf\xe9\n")
                                  << "it is not UTF-8 text";
    QTest::newRow("unclosed section") << QByteArray("[Info]\nLastLogin=1\n[Properties\nLanguage=2")
                                      << "line 3 is neither a section nor a setting";
    // A line without brackets and without = is neither a section nor a setting.
    QTest::newRow("words without a value")
        << QByteArray("[Info]\nhello world\n") << "line 2 is neither a section nor a setting";
    // An = with no key before it does not count as a setting either.
    QTest::newRow("value without a key")
        << QByteArray("=1\n") << "line 1 is neither a section nor a setting";
}

void tst_platform::settingsDamage() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QCOMPARE(Settings::DamageIn(bytes), why);
}

void tst_platform::settingNamesOfEarlierVersions_data() {
    QTest::addColumn<SettingKey>("setting");
    QTest::addColumn<QString>("path");      // as earlier versions wrote it
    QTest::addColumn<QString>("kind");      // how the program reads it
    QTest::addColumn<QString>("byDefault"); // what it reads while the file lacks it
    QTest::addColumn<QString>("stored");    // what another version wrote
    // Each row is named after its path, so a failing row shows which setting broke.
    const auto row = [](const SettingKey& setting, const char* path, const char* kind,
                        const char* byDefault, const char* stored) {
        QTest::newRow(path) << setting << QString(path) << QString(kind) << QString(byDefault)
                            << QString(stored);
    };
    using namespace SettingKeys;
    row(Language, "Properties/Language", "int", "-1", "2");
    row(AutoSetTime, "Properties/AutoSetTime", "bool", "True", "False");
    // Numbered(n) appends n to the base name, as CompanyInfo1 and CompanyInfo4 show here and
    // Device1 and Device8 show below.
    row(CompanyInfo.Numbered(1), "Properties/CompanyInfo1", "text", "", "ACME Security");
    row(CompanyInfo.Numbered(4), "Properties/CompanyInfo4", "text", "", "Night shift");
    row(LastLogin, "Info/LastLogin", "int", "1", "2");
    row(ComPort, "ComPort_Settings/ComPort", "int", "1", "3");
    row(Device.Numbered(1), "ComPort_Settings/Device1", "text", "", "/dev/ttyUSB0");
    row(Device.Numbered(8), "ComPort_Settings/Device8", "text", "", "/dev/ttyACM1");
    row(Maximized, "Settings/Maximized", "bool", "False", "True");
    row(MainLeft, "Settings/MainLeft", "number", "0", "120");
    row(MainTop, "Settings/MainTop", "number", "0", "240");
    row(MainWidth, "Settings/MainWidth", "number", "9615", "12000");
    row(MainHeight, "Settings/MainHeight", "number", "6690", "8000");
    // LastTourInterval is read as text although it holds digits, so its default and stored values
    // are compared as strings.
    row(LastTourInterval, "Settings/LastTourInterval", "text", "10", "25");
    row(ShowAllStatus, "Settings/ShowAllStatus", "bool", "False", "True");
    row(ShowEventsStatus, "Settings/ShowEventsStatus", "bool", "False", "True");
    row(DallasOption, "Reader/DallasOption", "int", "0", "1");
    row(PcCodeMSB, "Reader/PcCodeMSB", "int", "84", "85");
    row(PcCodeLSB, "Reader/PcCodeLSB", "int", "76", "77");
    row(EnableBuzzer, "Reader/EnableBuzzer", "bool", "True", "False");
    row(EnableLED, "Reader/EnableLED", "bool", "True", "False");
    row(EnableVibration, "Reader/EnableVibration", "bool", "True", "False");
    row(EnableLongDuration, "Reader/EnableLongDuration", "bool", "False", "True");
    row(Buzzer, "ReaderSetting/Buzzer", "int", "1", "0");
    row(Led, "ReaderSetting/Led", "int", "1", "0");
    row(Vibration, "ReaderSetting/Vibration", "int", "1", "0");
    row(BuzzerDuration, "ReaderSetting/BuzzerDuration", "int", "1", "2");
}

// Each setting of the table reads what earlier versions wrote under its name, reads its
// default while the file lacks it, and is written under that same name.
void tst_platform::settingNamesOfEarlierVersions() {
    QFETCH(SettingKey, setting);
    QFETCH(QString, path);
    QFETCH(QString, kind);
    QFETCH(QString, byDefault);
    QFETCH(QString, stored);
    // A home is made for each row. The one-key check at the end needs the row to start with no
    // other key in the file.
    TestHome home(false);
    // The kind column picks the getter the program uses for the setting. Booleans go through
    // BoolText so that they compare as the words True and False.
    const auto read = [&] {
        if (kind == "int")
            return QString::number(Settings::GetInt(setting));
        if (kind == "bool")
            return Settings::BoolText(Settings::GetBool(setting));
        if (kind == "number")
            return QString::number(Settings::GetDouble(setting));
        return Settings::GetSetting(setting);
    };
    // The path, section and key, must be spelled exactly as earlier versions wrote it.
    QCOMPARE(setting.Path(), path);
    // Nothing has been written yet, so this read must give the default.
    QCOMPARE(read(), byDefault);
    {
        QSettings raw(QSettings::IniFormat, QSettings::UserScope, "Trevano Lite", "Trevano Lite");
        // The stored text is written straight to the file, as another version would have written
        // it.
        raw.setValue(path, stored);
    }
    QCOMPARE(read(), stored);
    // SaveSetting returns true once the value is written.
    QVERIFY(Settings::SaveSetting(setting, "written"));
    QSettings raw(QSettings::IniFormat, QSettings::UserScope, "Trevano Lite", "Trevano Lite");
    QCOMPARE(raw.value(path).toString(), QString("written"));
    // One key in the whole file shows that the save went to the old name and nowhere else, and
    // that the reads of defaults wrote nothing.
    QCOMPARE(raw.allKeys().size(), 1);
}

// The columns are the language number, whether the translation file exists, whether Open must
// succeed, the expected text for &Yes and the expected EnglishName.
void tst_platform::languageNumbers_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("yes");
    QTest::addColumn<QString>("englishName");
    QTest::newRow("0 English") << 0 << true << true << "&Yes"
                               << "English";
    // Language 1 needs no file: Open succeeds even when the file is missing.
    QTest::newRow("1 English without a file") << 1 << false << true << "&Yes"
                                              << "English";
    QTest::newRow("2 German") << 2 << true << true << "&Ja"
                              << "German";
    // German without its file fails to open. The translator then passes text through unchanged and
    // names the language by its number.
    QTest::newRow("2 German without a file") << 2 << false << false << "&Yes"
                                             << "Language 2";
    // An unknown number fails to open even when the file is there.
    QTest::newRow("7 unknown") << 7 << true << false << "&Yes"
                               << "Language 7";
    // The row for the system language, -1, expects English text, as under the C locale.
    QTest::newRow("-1 system, C locale") << -1 << true << true << "&Yes"
                                         << "System default";
}

void tst_platform::languageNumbers() {
    QFETCH(int, language);
    QFETCH(bool, withFile);
    QFETCH(bool, opens);
    QFETCH(QString, yes);
    QFETCH(QString, englishName);
    TestHome home(false);
    Translator t;
    // withFile picks between two file names, one the rows expect to exist and one they expect to
    // be absent.
    t.FileName = withFile ? home.file("QX7.MLD") : home.file("missing.MLD");
    t.language = language;
    bool opened = true;
    // Open reports a failure by throwing AppError. The flag records the outcome so that both
    // outcomes can be checked against the table.
    try {
        t.Open();
    } catch (const AppError&) {
        opened = false;
    }
    QCOMPARE(opened, opens);
    // Translate is checked even after a failed Open, so the translator must stay usable in that
    // case.
    QCOMPARE(t.Translate("&Yes"), yes);
    QCOMPARE(t.EnglishName(language), englishName);
}

void tst_platform::formatStr_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");
    // A placeholder is %n:s, where n is the index of a value in the list.
    QTest::newRow("version line") << "%0:s - Version %1:s"
                                  << QStringList{"TK-22 Trevano Reports", "1.00"}
                                  << "TK-22 Trevano Reports - Version 1.00";
    // A value is inserted once and never scanned again, so the %1:s inside the first value stays
    // as text.
    QTest::newRow("values are not substituted again")
        << "%0:s - %1:s" << QStringList{"A%1:s", "B"} << "A%1:s - B";
    // Placeholders choose values by index, not by position: %1:s/%0:s with x and y gives y/x.
    QTest::newRow("order follows the numbers") << "%1:s/%0:s" << QStringList{"x", "y"} << "y/x";
    // A placeholder whose index has no value stays in the result as it was written.
    QTest::newRow("missing value stays") << "%0:s %2:s" << QStringList{"x"} << "x %2:s";
    // A percent sign that does not start a placeholder stays as it is.
    QTest::newRow("percent alone") << "100% %0:s" << QStringList{"done"} << "100% done";
}

void tst_platform::formatStr() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    QCOMPARE(Translator::FormatStr(pattern, values), expected);
}

void tst_platform::sqlDateTexts_data() {
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("dateTime");
    QTest::newRow("midnight") << QDateTime(QDate(2009, 3, 1), QTime(0, 0)) << "2009-03-01"
                              << "2009-03-01 00:00:00";
    QTest::newRow("last second") << QDateTime(QDate(2008, 5, 4), QTime(23, 59, 59)) << "2008-05-04"
                                 << "2008-05-04 23:59:59";
    QTest::newRow("afternoon") << QDateTime(QDate(2008, 5, 4), QTime(13, 5, 9)) << "2008-05-04"
                               << "2008-05-04 13:05:09";
}

void tst_platform::sqlDateTexts() {
    QFETCH(QDateTime, moment);
    QFETCH(QString, date);
    QFETCH(QString, dateTime);
    // Dates are written as year-month-day with two digits for month and day, so 1 March 2009 gives
    // 2009-03-01.
    QCOMPARE(SqlDateFmt(moment.date()), date);
    QCOMPARE(SqlDateTimeFmt(moment), dateTime);
    // Parsing the date-time text must give back the same moment, so the text works in both
    // directions.
    QCOMPARE(ParseSqlDateTime(dateTime), moment);
    // Text order is time order only when every moment has all 19 characters.
    QVERIFY(SqlDateTimeFmt(moment) < SqlDateTimeFmt(moment.addSecs(1)));
}

void tst_platform::errorLogLines() {
    TestHome home(false);
    // The recorder collects the message boxes the code would show, and the test reads their title
    // and text.
    BoxRecorder boxes;
    // With false as the third argument HandleError writes only to the log, as the empty box list
    // below confirms.
    HandleError("Test of Module tst", AppError(19, "constraint failed\r\nsecond line"), false);
    LogError("Logged in as user type = 1");
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY2(!home.errorLog().contains('\r'), "every line of the log ends with LF alone");
    // The first entry takes two lines and LogError one more. The empty string after the final LF
    // makes 4.
    const QStringList lines = home.errorLog().split('\n');
    QCOMPARE(lines.size(), 4); // the description's line break stays, then the last LF
    // An entry is a timestamp, a tab, Error <number> in <place>, a tab, and the description in
    // parentheses. Its closing parenthesis ends the second line.
    QVERIFY(
        QRegularExpression(
            "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\tError 19 in Test of Module tst\t\\(constraint failed$")
            .match(lines.at(0))
            .hasMatch());
    QCOMPARE(lines.at(1), QString("second line)"));
    QVERIFY(lines.at(2).endsWith("\tLogged in as user type = 1"));

    // Without the third argument a box appears. Its text uses CRLF line ends, unlike the log.
    HandleError("Shown of Module tst", AppError(5, "Invalid call"));
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes.first().title, QString("Error"));
    QVERIFY(boxes.boxes.first().text.startsWith(
        "Error 5 in Shown of Module tst\r\nwhile running tst_platform v1.00.0\r\n\r\n"
        "Error = 'Invalid call'\r\n"));

    // A statement that failed: the log keeps it for support, the box and a procedure's own
    // box say only what went wrong.
    const QString select = "SELECT tButtonCode FROM tblNowhere WHERE ID = ?";
    // A new database without tblNowhere makes the statement fail with the database's own error.
    DbConnection db;
    db.Create(home.file("statement.mdb"), "key");
    try {
        db.Query(select, {1});
        // This line is reached only if Query did not throw.
        QFAIL("the statement ran");
    } catch (const AppError& e) {
        HandleError("Statement of Module tst", e);
        // ShowProcedureError logs its own entry and shows a box of its own, as the checks below
        // confirm.
        ShowProcedureError("Statement", e);
    }
    // The log keeps the failed statement in brackets after the message, for support.
    QVERIFY2(home.errorLog().contains("\tError 1 in Statement of Module tst\t(no such table: "
                                      "tblNowhere [" +
                                      select + "])\n"),
             qPrintable(home.errorLog()));
    QVERIFY2(home.errorLog().contains("\tError 1 in procedure Statement\t(no such table: "
                                      "tblNowhere [" +
                                      select + "])\n"),
             qPrintable(home.errorLog()));
    // One box comes from the shown error above and one each from HandleError and
    // ShowProcedureError.
    QCOMPARE(boxes.boxes.size(), 3);
    // The box gives the message without the statement.
    QVERIFY2(boxes.boxes[1].text.contains("\r\nError = 'no such table: tblNowhere'\r\n"),
             qPrintable(boxes.boxes[1].text));
    // The procedure's box is one line: Error <number> in procedure <name>: <message>.
    QCOMPARE(boxes.boxes[2].text,
             QString("Error 1 in procedure Statement: no such table: tblNowhere"));
}

// A limit counts characters, never cuts a surrogate pair, and takes the excess from what was
// just typed or pasted.
void tst_platform::codePointLimit_data() {
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two units
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("before");
    // A cursor of -1 means the whole text is replaced with setText. Otherwise the insertion goes
    // in at this position.
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");
    QTest::newRow("typed past the limit") << 4 << "abcd" << 4 << "e"
                                          << "abcd" << 4;
    // abc plus one pair is 4 characters but 5 UTF-16 units, so the pair fits and the cursor ends
    // at unit 5.
    QTest::newRow("a pair as the last character") << 4 << "abc" << 3 << smile << "abc" + smile << 5;
    QTest::newRow("a pair past the limit goes whole") << 4 << "abcd" << 4 << smile << "abcd" << 4;
    // ab plus three pairs would be 5 characters. Two pairs fit under 4, and the cursor ends at 2 +
    // 2 × 2 = 6.
    QTest::newRow("pasted pairs cut between two")
        << 4 << "ab" << 2 << smile + smile + smile << "ab" + smile + smile << 6;
    // abcd leaves room for 2 of the 4 inserted characters, so XY stays. The pair and Z are
    // dropped, and the cd after the cursor is kept.
    QTest::newRow("paste in the middle loses its end") << 6 << "abcd" << 2 << "XY" + smile + "Z"
                                                       << "abXYcd" << 4;
    // Setting abc and two pairs keeps the first 4 characters, abc and one pair, which is 5 units
    // long.
    QTest::newRow("set as a whole loses its end")
        << 4 << "" << -1 << "abc" + smile + smile << "abc" + smile << 5;
}

void tst_platform::codePointLimit() {
    QFETCH(int, limit);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, inserted);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    QLineEdit edit;
    LimitCodePoints(&edit, limit);
    edit.setText(before);
    if (cursor < 0) {
        edit.setText(inserted);
    } else {
        edit.setCursorPosition(cursor);
        edit.insert(inserted); // as typing and pasting do
    }
    QCOMPARE(edit.text(), after);
    QCOMPARE(edit.cursorPosition(), cursorAfter);
    // CodePointCount counts characters, so a pair counts once.
    QVERIFY(CodePointCount(edit.text()) <= limit);

    // A form's own limit becomes the same code-point limit.
    QWidget form;
    auto* name = new QLineEdit(&form);
    // Qt's maxLength counts UTF-16 units, so without the conversion the rows with pairs would come
    // out shorter.
    name->setMaxLength(limit);
    LimitCodePointsOfForm(&form);
    name->setText(before);
    if (cursor < 0) {
        name->setText(inserted);
    } else {
        name->setCursorPosition(cursor);
        name->insert(inserted);
    }
    QCOMPARE(name->text(), after);
}

void tst_platform::formBoxesShowTheirLimitWhole_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointSize"); // 0: the application's font
    QTest::addColumn<int>("least");     // the box's own minimum width
    // Each text is exactly as long as its row's limit, for example 25 characters for the name.
    QTest::newRow("name") << 25 << QString::fromUtf8("Wachschutz Müller, Tor 12") << 0 << 0;
    QTest::newRow("company line") << 50
                                  << QString::fromUtf8(
                                         "Sicherheitsdienst Müller & Söhne GmbH, Hauptstr. 1")
                                  << 0 << 0;
    QTest::newRow("digits and capitals")
        << 50 << QString::fromUtf8("Notruf 0800 123 45 67, Zentrale: 040 987 654 32 10") << 0 << 0;
    // A 16-point font on the box makes the width needed at the limit larger.
    QTest::newRow("larger font of the box")
        << 50 << QString::fromUtf8("Wachschutz Nord GmbH & Co. KG, Industriestraße 147") << 16 << 0;
    // A minimum width of 900 belongs to the box itself and must not be lowered, which the last
    // check confirms.
    QTest::newRow("box with a width of its own")
        << 25 << QString::fromUtf8("Wachschutz Müller, Tor 12") << 0 << 900;
}

// A form's box is wide enough at the form's first size for a text at its length limit.
void tst_platform::formBoxesShowTheirLimitWhole() {
    QFETCH(int, limit);
    QFETCH(QString, text);
    QFETCH(int, pointSize);
    QFETCH(int, least);
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* edit = new QLineEdit(&form);
    layout->addWidget(edit);
    edit->setMaxLength(limit);
    if (pointSize > 0) {
        QFont font = edit->font();
        font.setPointSize(pointSize);
        edit->setFont(font);
    }
    edit->setMinimumWidth(least);
    // The font and the minimum width are set before this call, so it sees the box as the rows
    // intend it.
    LimitCodePointsOfForm(&form);
    form.show();
    // The layout gives the box its first size only once the form is shown, so the width is
    // measured after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // When the check fails, the message gives the box's width in pixels.
    QVERIFY2(ShowsWhole(edit, text), qPrintable(QString::number(edit->width())));
    // The text must also pass the length limit whole.
    QCOMPARE(edit->text(), text);
    QVERIFY(edit->minimumWidth() >= least);
}

// The hourglass goes with the scope that showed it, a failure included, and an arrow shown over
// it for a box gives it back afterwards.
void tst_platform::busyPointerEndsWithItsScope() {
    // With no override cursor the lambda returns BitmapCursor, which serves as a marker for none.
    auto shape = [] {
        return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                              : Qt::BitmapCursor; // none
    };
    try {
        // The outer guard puts up the wait cursor, as the check after the inner scope confirms.
        const BusyPointer outer;
        {
            // A guard given a shape puts that shape on top of the one already shown.
            const BusyPointer arrow(Qt::ArrowCursor);
            QCOMPARE(shape(), Qt::ArrowCursor);
        }
        // Once the arrow's guard leaves its scope, the wait cursor is back.
        QCOMPARE(shape(), Qt::WaitCursor);
        BusyPointer inner;
        // Release ends this guard before its scope does.
        inner.Release();
        inner.Release(); // a second release takes nothing of the outer guard
        QCOMPARE(shape(), Qt::WaitCursor);
        // The throw leaves the try block, and unwinding destroys outer. The check after the catch
        // expects no override cursor to remain.
        throw AppError(AppError::InvalidCall, "failed while busy");
    } catch (const AppError&) {
    }
    QVERIFY(!QApplication::overrideCursor());
}

// The progress dialog goes exactly once, whether its window or the work ends first; its
// Cancel stops the work only while the work may stop.
void tst_platform::progressThrottle() {
    ProgressThrottle throttle;
    // A new throttle lets the first report through without waiting.
    QVERIFY2(throttle.Due(), "the first report goes at once");
    QElapsedTimer clock;
    clock.start();
    // Restart starts the interval again, as if a report had just gone.
    throttle.Restart();
    const bool dueAtOnce = throttle.Due();
    // A busy machine may stall for the whole interval between the two calls.
    if (clock.elapsed() < ProgressThrottle::kIntervalMs)
        QVERIFY2(!dueAtOnce, "a report right after another waits");
    // QTRY_VERIFY2 polls until its default timeout of 5 seconds, so the throttle's interval must
    // be shorter than that.
    QTRY_VERIFY2(throttle.Due(), "the next report goes once the interval has passed");
}

void tst_platform::progressDialogHasOneOwner() {
    // The window has no parent. The second scope deletes it by hand.
    auto* window = new QWidget;
    {
        // The progress object puts a QProgressDialog named dlgWorkProgress under the window and
        // shows it.
        WorkProgress progress({"Work", "Text", "Cancel"}, window);
        auto* dialog = window->findChild<QProgressDialog*>("dlgWorkProgress");
        QVERIFY(dialog && dialog->isVisible());
        progress.SetCancellable(false);
        // While cancelling is off, Escape does not cancel, so the next Step returns true to go on.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(progress.Step(1));
        progress.SetCancellable(true);
        // Once cancelling is on, the cmdCancel button makes Step return false and Cancelled report
        // true.
        dialog->findChild<QPushButton*>("cmdCancel")->click();
        QVERIFY(!progress.Step(2));
        QVERIFY(progress.Cancelled());
    }
    // Leaving the scope removes the dialog from the window.
    QVERIFY(!window->findChild<QProgressDialog*>());
    {
        WorkProgress progress({"Work", "Text", "Cancel"}, window);
        delete window; // the window goes first, with its dialog
        // Step still returns true after the window has taken the dialog with it. The end of this
        // scope must then pass without a crash.
        QVERIFY(progress.Step(1));
    }
}

void tst_platform::heldPageButtons_data() {
    QTest::addColumn<bool>("before");       // the button's own state when the hold begins
    QTest::addColumn<QString>("meanwhile"); // what its window does while held
    QTest::addColumn<bool>("after");        // enabled once the hold ends
    QTest::newRow("enabled") << true << "" << true;
    QTest::newRow("disabled") << false << "" << false;
    QTest::newRow("enabled, then disabled by its window") << true << "disable" << false;
    QTest::newRow("disabled, then enabled by its window") << false << "enable" << true;
    QTest::newRow("its panel disabled and enabled again") << true << "panel off, on" << true;
    QTest::newRow("its panel left disabled") << true << "panel off" << false;
    // In this row the window makes a new button during the hold, and that new button is the one
    // checked.
    QTest::newRow("made while held") << true << "made" << true;
}

// Whatever a held page's window does with a button, it cannot be pressed; once the hold ends
// it shows the state its window last gave it.
void tst_platform::heldPageButtons() {
    QFETCH(bool, before);
    QFETCH(QString, meanwhile);
    QFETCH(bool, after);
    Page page;
    auto* panel = new QWidget(&page);
    auto* layout = new QVBoxLayout(panel);
    auto* button = new QPushButton("Go", panel);
    layout->addWidget(button);
    button->setEnabled(before);
    page.show();
    // The hold starts with the button in the state its row gives it.
    page.setHeld(true);
    if (meanwhile == "made") {
        button = new QPushButton("New", panel);
        layout->addWidget(button);
        // A second setHeld(true) takes in the button made during the hold.
        page.setHeld(true);
    } else if (meanwhile == "disable" || meanwhile == "enable") {
        button->setEnabled(meanwhile == "enable");
    } else if (meanwhile.startsWith("panel off")) {
        panel->setEnabled(false);
        // The panel is switched off and, only in the row ending in on, switched on again.
        panel->setEnabled(meanwhile.endsWith("on"));
    }

    // The spy counts clicks from every route tried below. None must get through.
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    QVERIFY(!button->isEnabled());
    // pressAsAssistiveClient reports whether a press through the accessibility interface took
    // effect.
    QVERIFY(!pressAsAssistiveClient(button));
    button->click();
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicked.count(), 0);

    page.setHeld(false);
    // Once the hold ends, the button shows the state its window last gave it.
    QCOMPARE(button->isEnabled(), after);
    // A panel left disabled hides the button's own state. Enabling the panel shows that the button
    // itself was left enabled.
    if (!panel->isEnabled()) {
        panel->setEnabled(true);
        QVERIFY(button->isEnabled());
    }
    // A button that is enabled again must be pressable again.
    if (button->isEnabled())
        QVERIFY(pressAsAssistiveClient(button));
}

// A dialog the page opens is a window of its own: its buttons act while the page is held.
void tst_platform::heldPageLeavesItsDialogsAlone() {
    Page page;
    // A QDialog with a parent is still a window of its own.
    auto* dialog = new QDialog(&page);
    auto* button = new QPushButton("OK", dialog);
    page.show();
    dialog->show();
    page.setHeld(true);
    QVERIFY(button->isEnabled());
    QVERIFY(pressAsAssistiveClient(button));
}

void tst_platform::heldButtonGivesTheFocusBack_data() {
    QTest::addColumn<bool>("movedMeanwhile"); // the window put the focus elsewhere while held
    QTest::newRow("left alone") << false;
    QTest::newRow("moved by the window") << true;
}

// The button that had the focus gets it back when the hold ends, unless the window moved it.
void tst_platform::heldButtonGivesTheFocusBack() {
    QFETCH(bool, movedMeanwhile);
    Page page;
    auto* layout = new QVBoxLayout(&page);
    auto* text = new QLineEdit(&page);
    auto* first = new QPushButton("First", &page);
    auto* second = new QPushButton("Second", &page);
    auto* last = new QLineEdit(&page); // where the hold moves the focus
    for (QWidget* w : std::initializer_list<QWidget*>{text, first, second, last})
        layout->addWidget(w);
    page.show();
    page.activateWindow();
    // Focus moves only within an active window, so the test waits for activation before setting
    // it.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    first->setFocus();
    QCOMPARE(page.focusWidget(), first);
    page.setHeld(true);
    // While held, the focus sits on the last edit rather than on the button.
    QCOMPARE(page.focusWidget(), last);
    if (movedMeanwhile)
        text->setFocus();
    page.setHeld(false);
    // The focus returns to first only when nothing moved it during the hold.
    QCOMPARE(page.focusWidget(), movedMeanwhile ? static_cast<QWidget*>(text) : first);
}

// QTEST_MAIN provides main, creates the application object the widget tests need, and runs each
// private slot.
QTEST_MAIN(tst_platform)
#include "tst_platform.moc"
