/*
 * Lets the user choose a tour, a reader, a start date, whether events are included and the
 * show-all option, then calls the free BuildTourReport with the preview callback given at
 * construction. Both options load from Settings on opening. done saves them back whatever the
 * result. The saved values are the members, which change only at load and on each preview.
 */
#include "frmRptTour.h"

#include "ui_frmRptTour.h"

#include "Settings.h"
#include "mDeclareAPI.h"
#include "mErrorHandler.h"
#include "mGlobals.h"
#include "mSupport.h"

frmRptTour::frmRptTour(TourReportPreview showPreview, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmRptTour>()), preview(std::move(showPreview)) {
    ui->setupUi(this);
    connect(ui->cmdPrintPreview, &QPushButton::clicked, this, &frmRptTour::RunTourReport);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &frmRptTour::cmdCancel_Click);
    Form_Load();
}

frmRptTour::~frmRptTour() = default;

void frmRptTour::Form_Load() {
    try {
        ui->dtpStartDate->setDisplayFormat(GetShortDateFormat());
        ui->dtpStartDate->setDate(QDate::currentDate());
        // ok is cleared here and in cmdCancel_Click.
        ok = false;
        FillTourCombo();
        FillReaderCombo();
        GetSelectedReader();
        LoadReportOptions();
    } catch (const AppError& e) {
        if (e.number > 0)
            HandleError(QStringLiteral("Form_Load of Form frmRptTour"), e, false);
    }
}

void frmRptTour::FillTourCombo() {
    ui->imgcboTour->clear();
    const QIcon tour(QStringLiteral(":/pictures/tour.png"));
    const QList<TourChoice> tours = TourChoices(*gConn);
    for (const TourChoice& choice : tours)
        ui->imgcboTour->addItem(tour, choice.name + QStringLiteral(" - ") + choice.description,
                                choice.id);
    // With no tours, preview is disabled here. FillReaderCombo runs next and enables it only when
    // tours exist.
    if (tours.isEmpty())
        ui->cmdPrintPreview->setEnabled(false);
    else
        ui->imgcboTour->setCurrentIndex(0);
}

void frmRptTour::FillReaderCombo() {
    ui->imgcboReader->clear();
    const QList<ReaderChoice> readers = ReaderChoices(*gConn, ReaderOrder::ByDescription);
    for (const ReaderChoice& reader : readers)
        ui->imgcboReader->addItem(reader.id + QStringLiteral(" - ") + reader.description,
                                  reader.id);
    if (readers.isEmpty()) {
        ui->cmdPrintPreview->setEnabled(false);
    } else {
        ui->imgcboReader->setEnabled(true);
        ui->imgcboReader->setCurrentIndex(0);
        // Preview needs both lists filled, so reader entries alone do not enable it.
        ui->cmdPrintPreview->setEnabled(ui->imgcboTour->count() > 0);
    }
}

void frmRptTour::GetSelectedReader() {
    readerId =
        ui->imgcboReader->count() > 0 ? ui->imgcboReader->currentData().toString() : QString();
}

void frmRptTour::LoadReportOptions() {
    showAll = Settings::GetBool(SettingKeys::ShowAllStatus);
    includeEvents = Settings::GetBool(SettingKeys::ShowEventsStatus);
    ui->chkIncludeEvents->setChecked(includeEvents);
    (showAll ? ui->optShowAll_1 : ui->optShowAll_0)->setChecked(true);
}

void frmRptTour::RunTourReport() {
    // Nothing to report on without a tour and a reader.
    if (ui->imgcboTour->currentIndex() < 0 || ui->imgcboReader->currentIndex() < 0)
        return;
    tourID = static_cast<qint32>(ui->imgcboTour->currentData().toLongLong());
    startDate = ui->dtpStartDate->date();
    readerId = ui->imgcboReader->currentData().toString();
    const QString readerName = ui->imgcboReader->currentText();
    includeEvents = ui->chkIncludeEvents->isChecked();
    // The show-all choice is passed as the IsTourReport argument.
    showAll = ui->optShowAll_1->isChecked();
    BuildTourReport(tourID, startDate, readerId, readerName, includeEvents, showAll);
}

void frmRptTour::BuildTourReport(qint32 TourID, const QDate& StartDate, const QString& ReaderId,
                                 const QString& ReaderName, bool ShowEvents, bool IsTourReport) {
    ::BuildTourReport({TourID, StartDate, ReaderId, ReaderName, ShowEvents, IsTourReport}, preview);
}

void frmRptTour::cmdCancel_Click() {
    ok = false;
    reject();
}

// A change to the controls without a preview is not saved, because done writes the member values.
void frmRptTour::done(int result) {
    Settings::SaveBool(SettingKeys::ShowAllStatus, showAll);
    Settings::SaveBool(SettingKeys::ShowEventsStatus, includeEvents);
    QDialog::done(result);
}
