/*
 * Checks and stores the two operators' passwords in tblOperators, each row found by its fixed
 * login name, MASTER or USER.
 */
#include "mOperators.h"

#include "Settings.h"
#include "mGlobals.h"

// The login offers the master user first while the settings name no last login.
static_assert(SettingKeys::LastLogin.DefaultNumber() == Operator::Master);

QString OperatorLoginName(int userType) {
    return userType == Operator::Master ? QStringLiteral("MASTER") : QStringLiteral("USER");
}

QString NormalisedLoginEntry(const QString& typed) {
    return typed.trimmed().toUpper();
}

// A missing row is inserted with the lower-case login name as its password, but this attempt still
// fails; LastLogin is saved only once a row is found, before the password is compared.
int CheckOperator(int userType, const QString& normalisedPassword) {
    const QString name = OperatorLoginName(userType);
    const DbRows rows =
        gConn->Query(QStringLiteral("SELECT * FROM tblOperators WHERE LoginName = ?"), {name});
    if (rows.isEmpty()) {
        gConn->Execute(
            QStringLiteral("INSERT INTO tblOperators (LoginName, Password) VALUES (?, ?)"),
            {name, name.toLower()});
        return Operator::None;
    }
    Settings::SaveSetting(SettingKeys::LastLogin, QString::number(userType));
    const QString stored = rows.first().text(QStringLiteral("Password"));
    // The stored password is upper-cased to match the already upper-cased entry, so the comparison
    // ignores case.
    return stored.toUpper() == normalisedPassword ? userType : Operator::None;
}

bool OperatorHasRow(int userType) {
    return !gConn
                ->Query(QStringLiteral("SELECT * FROM tblOperators WHERE LoginName = ?"),
                        {OperatorLoginName(userType)})
                .isEmpty();
}

bool SetOperatorPassword(int userType, const QString& password) {
    // True only when Execute reports exactly one changed row.
    return gConn->Execute(
               QStringLiteral("UPDATE tblOperators SET Password = ? WHERE LoginName = ?"),
               {password.trimmed(), OperatorLoginName(userType)}) == 1;
}
