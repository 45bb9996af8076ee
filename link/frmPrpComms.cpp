/*
 * Lets the user choose COM port 1 to 8 and the serial device that port opens. Each port item shows
 * its number and current device path; choosing one refills the device box from the named devices,
 * the system's ports and the by-id folder. Every path seen so far is kept in known. OK checks and
 * stores the device unless the environment names it, then sets comPort and OK. Populate selects
 * comPort and fills the device box, so it needs comPort set first.
 */
#include "frmPrpComms.h"

#include "ui_frmPrpComms.h"

#include "cSerialLink.h"
#include "mGlobals.h"
#include "mSerialDevices.h"

frmPrpComms::frmPrpComms(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmPrpComms>()),
      listPorts(&SerialDevices::SystemPorts), byIdFolder(QStringLiteral("/dev/serial/by-id")) {
    ui->setupUi(this);
    for (int n = 1; n <= 8; ++n)
        ui->cboLocalPort->addItem(
            QStringLiteral("COM%1:  (%2)").arg(n).arg(cSerialLink::DevicePath(n)), n);
    OK = false;
    connect(ui->cboLocalPort, &QComboBox::currentIndexChanged, this, &frmPrpComms::ShowDevice);
    connect(ui->cmdSetupOK, &QPushButton::clicked, this, &frmPrpComms::cmdSetupOK_Click);
    connect(ui->cmdSetupCancel, &QPushButton::clicked, this, &frmPrpComms::cmdSetupCancel_Click);
}

frmPrpComms::~frmPrpComms() = default;

void frmPrpComms::Populate() {
    // A port outside 1 to 8 selects the second item, COM2.
    ui->cboLocalPort->setCurrentIndex(comPort >= 1 && comPort <= 8 ? comPort - 1 : 1);
    ShowDevice();
}

void frmPrpComms::ShowDevice() {
    const int n = ui->cboLocalPort->currentData().toInt();
    // An empty selection reads as 0 and leaves the device box as it is.
    if (n < 1)
        return;
    const QString current = cSerialLink::DevicePath(n);
    // What any port is pointed at is offered on every port, and kept for the next time.
    QStringList pointedAt = SerialDevices::Named();
    pointedAt << current;
    for (const QString& path : pointedAt)
        if (!known.contains(path))
            known << path;
    ui->cboDevice->clear();
    ui->cboDevice->addItems(SerialDevices::Offered(
        n, current, listPorts ? listPorts() : QStringList(), byIdFolder, known));
    ui->cboDevice->setCurrentText(current);
    // The environment names the device for this run; a stored choice would not be used.
    const bool fromEnvironment = !SerialDevices::EnvironmentPath(n).isEmpty();
    ui->cboDevice->setEnabled(!fromEnvironment);
    ui->cboDevice->setToolTip(
        fromEnvironment
            ? Translate(QStringLiteral("Named for this run by the environment variable")) +
                  QStringLiteral(" TREVANO_COM%1").arg(n)
            : QString());
}

void frmPrpComms::cmdSetupOK_Click() {
    bool read = false;
    const int chosen = ui->cboLocalPort->currentData().toInt(&read);
    // Without a readable port number, comPort falls back to 2 and the dialog stays open.
    if (!read) {
        comPort = 2;
        return;
    }
    // A disabled box means the environment names the device, so nothing is checked or stored.
    if (ui->cboDevice->isEnabled()) {
        const QString device = ui->cboDevice->currentText().trimmed();
        if (!SerialDevices::IsDevicePath(device)) {
            gTranslator->IvMessageBox(
                Translate(QStringLiteral(
                    "Enter the full path of a serial device, such as /dev/ttyUSB0.")),
                QString(), IvBox::Warning, IvBox::Ok, 0);
            ui->cboDevice->setFocus();
            return;
        }
        // A setting that could not be saved has been reported; the dialog stays open.
        if (SerialDevices::Store(chosen, device) == SerialDevices::StoreResult::Failed)
            return;
    }
    // Reached only after a valid device was stored, or when the environment names it.
    comPort = static_cast<qint16>(chosen);
    OK = true;
    accept();
}

void frmPrpComms::cmdSetupCancel_Click() {
    OK = false;
    reject();
}
