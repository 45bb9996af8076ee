/*
 * A modal dialog that sets the password of one operator type, Master or User. FormStart records
 * the type, clears both fields and checks whether the operator table has a row for that type. OK
 * compares the two fields; only when they match and the row exists does it store the password and
 * close the dialog accepted. Database errors are shown under the method's name and leave the
 * dialog open, and focus entering either field selects its whole text.
 */
#include "frmUserMaintenance.h"

#include "ui_frmUserMaintenance.h"

#include "TextLimit.h"
#include "mErrorHandler.h"
#include "mGlobals.h"
#include "mOperators.h"

#include <QTimer>

frmUserMaintenance::frmUserMaintenance(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmUserMaintenance>()) {
    ui->setupUi(this);
    // No longer than the login takes, or the password could never be typed there; it is stored
    // trimmed, so blanks around it take no room.
    LimitCodePoints(ui->txtPassword, kPasswordLength, BlanksAround::Ignored);
    LimitCodePoints(ui->txtRetypePassword, kPasswordLength, BlanksAround::Ignored);
    // Both fields go through eventFilter below, which selects their text whenever they take focus.
    ui->txtPassword->installEventFilter(this);
    ui->txtRetypePassword->installEventFilter(this);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmUserMaintenance::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

frmUserMaintenance::~frmUserMaintenance() = default;

// Call before the dialog is shown: it sets userType, which ReadOperatorRecord and Update read, and
// it appends the type to the current title, so a second call appends it again.
void frmUserMaintenance::FormStart(int type) {
    userType = type;
    ResetPasswordFields();
    setWindowTitle(
        windowTitle() + QStringLiteral(" - ") +
        Translate(type == Operator::Master ? QStringLiteral("Master") : QStringLiteral("User")));
}

void frmUserMaintenance::ResetPasswordFields() {
    ui->txtPassword->clear();
    ui->txtRetypePassword->clear();
    ReadOperatorRecord();
}

bool frmUserMaintenance::ReadOperatorRecord() {
    try {
        hasRow = OperatorHasRow(userType);
        return true;
    } catch (const AppError& e) {
        // A failed read counts as no row, so Update then refuses without touching the database.
        hasRow = false;
        ShowProcedureError(QStringLiteral("ReadOperatorRecord"), e);
        return false;
    }
}

bool frmUserMaintenance::Update() {
    // Without a row for this type nothing is stored, and OK leaves the dialog open with no
    // message.
    if (!hasRow)
        return false;
    try {
        return SetOperatorPassword(userType, ui->txtPassword->text());
    } catch (const AppError& e) {
        ShowProcedureError(QStringLiteral("Update"), e);
        return false;
    }
}

void frmUserMaintenance::cmdOK_Click() {
    if (ui->txtPassword->text() != ui->txtRetypePassword->text()) {
        gTranslator->IvMessageBox(QStringLiteral("The passwords do not match, please re-enter"),
                                  QString(), IvBox::Warning, IvBox::Ok, 0);
        ui->txtPassword->setFocus();
        return;
    }
    if (Update())
        accept();
}

bool frmUserMaintenance::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // The event is passed on, never consumed, so both fields still take focus normally.
    return QDialog::eventFilter(watched, event);
}
