/*
 * Dialog for picking one tour from a combo box that lists every tour as "name - description". Its
 * item data is the tour ID. OK sets the ok flag and accepts, and the caller then reads TourID.
 */
#include "frmCopyTour.h"

#include "ui_frmCopyTour.h"

#include "mGlobals.h"
#include "mSupport.h"

frmCopyTour::frmCopyTour(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmCopyTour>()) {
    ui->setupUi(this);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmCopyTour::cmdOK_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    LoadTours();
}

frmCopyTour::~frmCopyTour() = default;

void frmCopyTour::LoadTours() {
    ui->cboTours->clear();
    for (const TourChoice& choice : TourChoices(*gConn))
        ui->cboTours->addItem(choice.name + QStringLiteral(" - ") + choice.description, choice.id);
    if (ui->cboTours->count() > 0)
        ui->cboTours->setCurrentIndex(0);
    // Without a tour there is nothing to choose.
    ui->cmdOK->setEnabled(ui->cboTours->count() > 0);
}

qint64 frmCopyTour::TourID() const {
    // An empty combo has index -1, which gives ID 0 rather than reading data from no item.
    return ui->cboTours->currentIndex() < 0 ? 0 : ui->cboTours->currentData().toLongLong();
}

void frmCopyTour::cmdOK_Click() {
    ok = true;
    accept();
}
