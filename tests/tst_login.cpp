// The login rules, the login window's four attempts and the password dialog.
#include "Settings.h"
#include "TestHome.h"
#include "frmLogin.h"
#include "frmUserMaintenance.h"
#include "mGlobals.h"
#include "mOperators.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Row values of the int columns: the operators' numbers.
constexpr int kNone = Operator::None, kMaster = Operator::Master, kUser = Operator::User;

// Returns the Password column of the operator row with this login name. When no row exists it
// returns the text "<no row>", so a test can tell a missing row apart from an empty or null
// password.
QVariant storedPassword(const QString& name) {
    const DbRows rows =
        gConn->Query("SELECT Password FROM tblOperators WHERE LoginName = ?", {name});
    return rows.isEmpty() ? QVariant(QStringLiteral("<no row>")) : rows.first().value("Password");
}

} // namespace

// Each test builds its own TestHome and calls openGlobals before it touches gConn, Settings or a
// form. The operator rows and settings a test changes are therefore set up by that test itself.
class tst_login : public QObject {
    Q_OBJECT
private slots:
    void checkOperator_data();
    void checkOperator();
    void missingRowFailsOnceAndIsAdded();
    void fourthFailureEndsTheLogin();
    void enterIsOneAttempt();
    void longPasswordEndingInAPair();
    void blanksAroundALongPassword_data();
    void blanksAroundALongPassword();
    void cancelAbandons();
    void passwordDialog_data();
    void passwordDialog();
    void operatorRow_data();
    void operatorRow();
};

// Each row sets the stored password, the typed text and the operator number CheckOperator should
// return. For example, "  user  " against a stored "user" yields kUser, because
// NormalisedLoginEntry drops the blanks. A stored " pw" keeps its leading blank, so the normalised
// " pw" never reaches it and the result is kNone.
void tst_login::checkOperator_data() {
    QTest::addColumn<int>("userType");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("result");
    QTest::newRow("master, delivered") << kMaster << QVariant("master") << "master" << kMaster;
    QTest::newRow("case never matters") << kMaster << QVariant("Secret") << "sECRET" << kMaster;
    QTest::newRow("typed blanks ignored") << kUser << QVariant("user") << "  user  " << kUser;
    QTest::newRow("wrong password") << kUser << QVariant("user") << "master" << kNone;
    // An empty or null stored password is matched by an entry that is empty or all blanks.
    QTest::newRow("empty stored, blank typed") << kMaster << QVariant("") << "   " << kMaster;
    QTest::newRow("null stored, empty typed") << kMaster << QVariant() << "" << kMaster;
    QTest::newRow("stored blank never matches") << kMaster << QVariant(" pw") << " pw" << kNone;
}

void tst_login::checkOperator() {
    QFETCH(int, userType);
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(int, result);
    TestHome home;
    home.openGlobals();
    // The password is written as a QVariant so the null row can store a real SQL null rather than
    // an empty string.
    gConn->Execute("UPDATE tblOperators SET Password = ? WHERE LoginName = ?",
                   {stored, OperatorLoginName(userType)});
    // The value 9 is neither operator's number, so reading the setting back afterwards proves
    // CheckOperator wrote it, even when the password is wrong.
    Settings::SaveSetting("Info", "LastLogin", "9");
    QCOMPARE(CheckOperator(userType, NormalisedLoginEntry(typed)), result);
    // The choice is recorded whenever the row exists, before the password is compared.
    QCOMPARE(Settings::GetSetting("Info", "LastLogin"), QString::number(userType));
}

// With the USER row deleted, the first check fails and inserts the row with the password "user".
// The second check then succeeds even though "USER" is typed, since case is ignored.
void tst_login::missingRowFailsOnceAndIsAdded() {
    TestHome home;
    home.openGlobals();
    gConn->Execute("DELETE FROM tblOperators WHERE LoginName = 'USER'");
    QCOMPARE(CheckOperator(Operator::User, "USER"), Operator::None);
    QCOMPARE(storedPassword("USER").toString(), QString("user"));
    QCOMPARE(CheckOperator(Operator::User, "USER"), Operator::User);
}

// A saved LastLogin of 2 preselects optUser_1. Four wrong passwords give three retry boxes and
// then a critical box. Only after the fourth does the dialog finish, with LoginResult 0.
void tst_login::fourthFailureEndsTheLogin() {
    TestHome home;
    home.openGlobals();
    Settings::SaveSetting("Info", "LastLogin", "2");
    BoxRecorder boxes;
    frmLogin login;
    QVERIFY(login.findChild<QRadioButton*>("optUser_1")->isChecked());
    QCOMPARE(login.findChild<QRadioButton*>("optUser_0")->text(), QString("&Master"));
    auto* password = login.findChild<QLineEdit*>("txtEnteredPassword");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    bool finished = false;
    connect(&login, &QDialog::finished, this, [&] { finished = true; });
    login.show();
    // finished is checked before every attempt, so the dialog must stay open through the first
    // three failures.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        QVERIFY(!finished);
        password->setText("wrong");
        login.findChild<QPushButton*>("cmdOK")->click();
    }
    QVERIFY(finished);
    QCOMPARE(login.LoginResult(), 0);
    QCOMPARE(boxes.texts(),
             (QStringList{"The User Name / Password are incorrect. Please try again.",
                          "The User Name / Password are incorrect. Please try again.",
                          "The User Name / Password are incorrect. Please try again.",
                          "You could not be logged in.  Closing the program now."}));
    QCOMPARE(boxes.boxes.last().title, QString("Trevano Lite"));
    QCOMPARE(boxes.boxes.last().icon, Boxes::Icon::Critical);
}

// Enter in the password box is the same one attempt as OK.
void tst_login::enterIsOneAttempt() {
    TestHome home;
    home.openGlobals();
    BoxRecorder boxes;
    frmLogin login;
    login.show();
    QVERIFY(QTest::qWaitForWindowActive(&login));
    auto* password = login.findChild<QLineEdit*>("txtEnteredPassword");
    // The key clicks should act as typing into a focused box, so the window must be active and the
    // focus must have reached the password box first.
    QTRY_VERIFY(password->hasFocus());
    QTest::keyClicks(password, "wrong");
    QTest::keyClick(password, Qt::Key_Return);
    // Return after a wrong password counts as one attempt: exactly one box, and the dialog stays
    // open.
    QCOMPARE(boxes.texts(),
             QStringList{"The User Name / Password are incorrect. Please try again."});
    QVERIFY(login.isVisible());
    password->setText("Master");
    // The keypad Enter with the right password accepts the dialog. The box count stays at one, so
    // a successful login adds no box.
    QTest::keyClick(password, Qt::Key_Enter);
    QCOMPARE(login.result(), int(QDialog::Accepted));
    QCOMPARE(login.LoginResult(), 1);
    QCOMPARE(boxes.boxes.size(), 1);
}

// A 16-character password that ends in a character outside the basic plane is stored whole
// and typed whole at the login.
void tst_login::longPasswordEndingInAPair() {
    TestHome home;
    home.openGlobals();
    // Fifteen letters plus four UTF-8 bytes that form one character outside the basic plane.
    // QString holds that character as a surrogate pair, which is 17 code units.
    const QString password = QString(15, 'k') + QString::fromUtf8("\xF0\x9F\x94\x91");
    frmUserMaintenance dialog;
    dialog.FormStart(1);
    dialog.show();
    for (const char* box : {"txtPassword", "txtRetypePassword"})
        dialog.findChild<QLineEdit*>(box)->insert(password + "extra");
    dialog.findChild<QPushButton*>("cmdOK")->click();
    QCOMPARE(storedPassword("MASTER").toString(), password);

    BoxRecorder boxes;
    frmLogin login;
    login.findChild<QRadioButton*>("optUser_0")->setChecked(true);
    login.show();
    login.findChild<QLineEdit*>("txtEnteredPassword")->insert(password);
    login.findChild<QPushButton*>("cmdOK")->click();
    QCOMPARE(login.LoginResult(), 1);
    QVERIFY(boxes.boxes.isEmpty());
}

// held is what the box contains after typing or inserting. Leading and trailing blanks take no
// room: " " plus 16 letters plus "q" keeps the blank and all 16 letters but drops the "q". A blank
// inside does take room, so "abcdefgh ijklmnop" loses its final "p" and no longer matches.
void tst_login::blanksAroundALongPassword_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held"); // what the password box then holds
    QTest::addColumn<int>("result");
    const QString password = "abcdefghijklmnop"; // 16 characters, the most a password takes
    QTest::newRow("a blank before") << " " + password << " " + password << kMaster;
    QTest::newRow("blanks around") << "  " + password + "  "
                                   << "  " + password + "  " << kMaster;
    QTest::newRow("a 17th character is refused") << " " + password + "q"
                                                 << " " + password << kMaster;
    QTest::newRow("a blank inside counts") << "abcdefgh ijklmnop"
                                           << "abcdefgh ijklmno" << kNone;
}

// Blanks around the password take no room in the box, typed or pasted, as the login ignores
// them.
void tst_login::blanksAroundALongPassword() {
    QFETCH(QString, typed);
    QFETCH(QString, held);
    QFETCH(int, result);
    TestHome home;
    home.openGlobals();
    gConn->Execute("UPDATE tblOperators SET Password = 'abcdefghijklmnop' WHERE LoginName = "
                   "'MASTER'");
    BoxRecorder boxes;
    frmLogin login;
    login.findChild<QRadioButton*>("optUser_0")->setChecked(true);
    login.show();
    auto* password = login.findChild<QLineEdit*>("txtEnteredPassword");
    // The same text is entered twice, once by key clicks and once by insert, the way a paste
    // arrives, and both must leave the same contents.
    QTest::keyClicks(password, typed);
    QCOMPARE(password->text(), held);
    password->clear();
    password->insert(typed);
    QCOMPARE(password->text(), held);
    login.findChild<QPushButton*>("cmdOK")->click();
    // LoginResult is 1 for a master login and 0 for a failed one. A message box appears only when
    // the login fails.
    QCOMPARE(login.LoginResult(), result == kMaster ? 1 : 0);
    QCOMPARE(boxes.boxes.size(), result == kMaster ? 0 : 1);
}

// The typed "master" would log in, but Cancel still gives LoginResult 0 and writes nothing to the
// error log.
void tst_login::cancelAbandons() {
    TestHome home;
    home.openGlobals();
    frmLogin login;
    login.show();
    login.findChild<QLineEdit*>("txtEnteredPassword")->setText("master");
    login.findChild<QPushButton*>("cmdCancel")->click();
    QCOMPARE(login.LoginResult(), 0);
    QCOMPARE(home.errorLog(), QString());
}

// closes says whether OK accepts the dialog, and stored is the password expected in the row
// afterwards. The two boxes must match exactly, including letter case, even though the login
// ignores case. A mismatch shows the box and keeps the delivered "user". Surrounding blanks are
// trimmed before storing, so " pw " is stored as "pw". With blanks around them, all 16 letters are
// still kept.
void tst_login::passwordDialog_data() {
    QTest::addColumn<int>("userType");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("stored");
    QTest::newRow("new master password") << kMaster << "Night Shift"
                                         << "Night Shift" << true << "Night Shift";
    QTest::newRow("letter case must match") << kUser << "abc"
                                            << "ABC" << false << "user";
    QTest::newRow("stored trimmed, so it can be typed") << kMaster << " pw "
                                                        << " pw " << true << "pw";
    QTest::newRow("16 characters and blanks around: stored whole")
        << kMaster << "  abcdefghijklmnop "
        << "  abcdefghijklmnop " << true << "abcdefghijklmnop";
    QTest::newRow("empty twice") << kUser << ""
                                 << "" << true << "";
}

void tst_login::passwordDialog() {
    QFETCH(int, userType);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, closes);
    QFETCH(QString, stored);
    TestHome home;
    home.openGlobals();
    BoxRecorder boxes;
    frmUserMaintenance dialog;
    dialog.FormStart(userType);
    QCOMPARE(dialog.windowTitle(),
             QString("User Maintenance - ") + (userType == Operator::Master ? "Master" : "User"));
    dialog.show();
    dialog.findChild<QLineEdit*>("txtPassword")->setText(first);
    dialog.findChild<QLineEdit*>("txtRetypePassword")->setText(second);
    dialog.findChild<QPushButton*>("cmdOK")->click();
    // When the dialog closes, the first entry must log in through CheckOperator. This ties what
    // the dialog stores to the login's own rules.
    QCOMPARE(dialog.result() == QDialog::Accepted, closes);
    QCOMPARE(boxes.texts(),
             closes ? QStringList() : QStringList{"The passwords do not match, please re-enter"});
    QCOMPARE(storedPassword(OperatorLoginName(userType)).toString(), stored);
    if (closes)
        QCOMPARE(CheckOperator(userType, NormalisedLoginEntry(first)), userType);
}

// onlyRow is the single login name left in the table, or none when it is empty. A row named "user"
// in lower case still counts as the USER row.
void tst_login::operatorRow_data() {
    QTest::addColumn<int>("userType");
    QTest::addColumn<QString>("onlyRow"); // the one login name in the table, if any
    QTest::addColumn<bool>("hasRow");
    QTest::newRow("master, delivered") << kMaster << "MASTER" << true;
    QTest::newRow("name stored in lower case") << kUser << "user" << true;
    QTest::newRow("only the other operator's row") << kUser << "MASTER" << false;
    QTest::newRow("no row at all") << kMaster << "" << false;
}

// The password dialog stores only into a row that is there: without one, OK neither closes it
// nor adds a row, unlike the login.
void tst_login::operatorRow() {
    QFETCH(int, userType);
    QFETCH(QString, onlyRow);
    QFETCH(bool, hasRow);
    TestHome home;
    home.openGlobals();
    // After the table is emptied, at most the one row from the data is inserted, with the password
    // "old".
    gConn->Execute("DELETE FROM tblOperators");
    if (!onlyRow.isEmpty())
        gConn->Execute("INSERT INTO tblOperators (LoginName, Password) VALUES (?, 'old')",
                       {onlyRow});
    QCOMPARE(OperatorHasRow(userType), hasRow);

    frmUserMaintenance dialog;
    dialog.FormStart(userType);
    dialog.show();
    dialog.findChild<QLineEdit*>("txtPassword")->setText("new");
    dialog.findChild<QLineEdit*>("txtRetypePassword")->setText("new");
    dialog.findChild<QPushButton*>("cmdOK")->click();
    QCOMPARE(dialog.result() == QDialog::Accepted, hasRow);
    QCOMPARE(storedPassword(OperatorLoginName(userType)).toString(),
             hasRow ? QString("new") : QString("<no row>"));
    // A refused store on a missing row writes nothing to the error log.
    QCOMPARE(home.errorLog(), QString());
}

// QTEST_MAIN starts a full QApplication, which the login and user maintenance dialogs need as
// widgets.
QTEST_MAIN(tst_login)
#include "tst_login.moc"
