/*
 * Collects a date and time range plus event, site and reader filters, then fills tblTempIncident
 * and previews the incidents-and-locations report over it. The constructor fills the defaults and
 * the three lists. Print Preview reads the range and filters, recreates the scratch table, opens
 * the touches cursor and passes everything to BuildIncidentReport_ORIGINAL. That method writes the
 * rows under a progress window, closes the cursor and shows the layout over the table. SetBusy
 * ties the hourglass to disabled buttons, and the dialog's close drops the table.
 */
#include "frmRptIncidentParam.h"

#include "BusyPointer.h"
#include "ui_frmRptIncidentParam.h"

#include "Database.h"
#include "ReportFrame.h"
#include "ReportPreview.h"
#include "ReportRange.h"
#include "darIncidentOld.h"
#include "mDeclareAPI.h"
#include "mErrorHandler.h"
#include "mGlobals.h"
#include "mIncidentSites.h"
#include "mSupport.h"

#include <QApplication>

frmRptIncidentParam::frmRptIncidentParam(cReportHost& reportHost, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmRptIncidentParam>()), host(reportHost) {
    ui->setupUi(this);
    connect(ui->cmdPrintPreview, &QPushButton::clicked, this,
            &frmRptIncidentParam::cmdPrintPreview_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs after setupUi because it writes into the widgets that setupUi creates.
    Form_Load();
}

frmRptIncidentParam::~frmRptIncidentParam() {
    // Releases an hourglass left by any path. The buttons it disables still exist because ui is
    // destroyed after this body.
    SetBusy(false);
}

void frmRptIncidentParam::Form_Load() {
    const QString datePattern = GetShortDateFormat();
    ui->dtpStartDate->setDisplayFormat(datePattern);
    ui->dtpEndDate->setDisplayFormat(datePattern);
    // The default range covers all of today, from 00:00:00 to 23:59:59.
    ui->dtpStartDate->setDate(QDate::currentDate());
    ui->dtpEndDate->setDate(QDate::currentDate());
    ui->dtpStartTime->setTime(QTime(0, 0));
    ui->dtpEndTime->setTime(QTime(23, 59, 59));
    LoadFilterLists();
}

void frmRptIncidentParam::LoadFilterLists() {
    const QString all = Translate(QStringLiteral("All"));

    const QList<IncidentChoice> events = IncidentChoices(*gConn, IncidentOrder::ByName);
    ui->cboEvent->clear();
    // The "All" entry carries -1, and IncidentFilters treats a key below 1 as no filter.
    ui->cboEvent->addItem(all, -1);
    for (const IncidentChoice& event : events)
        ui->cboEvent->addItem(event.name, event.id);
    ui->cboEvent->setCurrentIndex(0);

    const QList<SiteChoice> sites = SiteChoices(*gConn);
    ui->cboSite->clear();
    ui->cboSite->addItem(all, -1);
    for (const SiteChoice& site : sites)
        ui->cboSite->addItem(site.name, site.id);
    ui->cboSite->setCurrentIndex(0);

    // ReaderIds is cleared together with the combo, so each entry's data stays a valid index into
    // it.
    ReaderIds.clear();
    ui->cboReader->clear();
    ui->cboReader->addItem(all, -1);
    const QString unnamed = Translate(QStringLiteral("Reader"));
    for (const ReaderChoice& reader : ReaderChoices(*gConn, ReaderOrder::ById)) {
        const int position = int(ReaderIds.size());
        ReaderIds << reader.id;
        QString text = reader.description;
        // An unnamed reader is listed by its 1-based position. For example, the third reader with
        // an empty description shows as "Reader 3".
        if (text.isEmpty())
            text = unnamed + QLatin1Char(' ') + QString::number(position + 1);
        // The combo stores the position rather than the ID, and cmdPrintPreview_Click maps it back
        // through ReaderIds.
        ui->cboReader->addItem(text, position);
    }
    ui->cboReader->setCurrentIndex(0);
}

void frmRptIncidentParam::SetBusy(bool nowBusy) {
    // The hourglass is emplaced only when absent, so the nested SetBusy(true) in
    // BuildIncidentReport_ORIGINAL keeps a single one.
    if (!nowBusy)
        hourglass.reset();
    else if (!hourglass)
        hourglass.emplace();
    ui->cmdCancel->setEnabled(!nowBusy);
    ui->cmdPrintPreview->setEnabled(!nowBusy);
}

void frmRptIncidentParam::cmdPrintPreview_Click() {
    try {
        SetBusy(true);
        // Paints the disabled buttons before the work blocks the event loop.
        repaint();
        const QDateTime start = RangeMoment(ui->dtpStartDate->date(), ui->dtpStartTime->time());
        const QDateTime end = RangeEnd(ui->dtpEndDate->date(), ui->dtpEndTime->time());
        const qint64 eventId = ui->cboEvent->currentData().toLongLong();
        const qint64 siteId = ui->cboSite->currentData().toLongLong();
        const qint64 readerKey = ui->cboReader->currentData().toLongLong();
        // "All" stores -1, which falls outside ReaderIds and gives an empty ID. Neither the query
        // nor the filter restricts on an empty ID.
        const QString readerId = readerKey >= 0 && readerKey < ReaderIds.size()
                                     ? ReaderIds.at(int(readerKey))
                                     : QString();
        // The table must exist before WriteTempIncidentRows empties and fills it.
        CreateTempIncidentTable();
        std::unique_ptr<DbCursor> events = OpenIncidentEvents(start, end, readerId);
        BuildIncidentReport_ORIGINAL(*events, start, end, eventId, ui->cboEvent->currentText(),
                                     siteId, ui->cboSite->currentText(), readerId,
                                     ui->cboReader->currentText());
    } catch (const AppError& e) {
        // Errors numbered 0 or below are not reported, but the busy state is still cleared.
        if (e.number > 0)
            HandleError(QStringLiteral("cmdPrintPreview_Click of Form frmRptIncidentParam"), e,
                        true);
        SetBusy(false);
    }
}

void frmRptIncidentParam::BuildIncidentReport_ORIGINAL(
    DbCursor& EventsRecordset, const QDateTime& StartDate, const QDateTime& EndDate, qint64 EventId,
    const QString& EventName, qint64 SiteId, const QString& SiteName, const QString& ReaderId,
    const QString& ReaderName) {
    try {
        SetBusy(true);
        qint64 written = 0;
        {
            ReportProgress progress(Translate(QStringLiteral("Preparing the report...")), this);
            // The total comes from an unjoined count and only scales the progress. The progress
            // window closes when this scope ends, before the preview opens.
            written = WriteTempIncidentRows(EventsRecordset, {EventId, SiteId, ReaderId},
                                            CountIncidentEvents(StartDate, EndDate, ReaderId),
                                            progress.Callback());
        }
        // No statement may stay open on the touches while the preview runs.
        EventsRecordset.Close();
        // A result of 0 means nothing matched, so the user is warned. A result of -1 means the
        // progress stopped the work and gets no message. Both cases return without a preview.
        if (written == 0)
            gTranslator->IvMessageBox(QStringLiteral("No Data on the report"), QString(),
                                      IvBox::Warning, IvBox::Ok, 0);
        if (written <= 0) {
            SetBusy(false);
            return;
        }

        // The filter names are the combo texts, so "All" is printed where no filter applies.
        const darIncidentOld layout =
            IncidentSitesLayout(StartDate, EndDate, EventName, ReaderName, SiteName);
        // The pointer is the default again while the user reads the preview.
        hourglass.reset();
        {
            // The table source lives only for the preview's call.
            ReportTableSource rows(*gConn, QStringLiteral("tblTempIncident"));
            ShowReport(layout, rows, host);
        }
        SetBusy(false);
    } catch (const AppError& e) {
        if (e.number > 0)
            HandleError(QStringLiteral("BuildIncidentReport_ORIGINAL of Form frmRptIncidentParam"),
                        e, true);
        SetBusy(false);
    }
}

// Every way out of the dialog passes through done, so the scratch table is dropped whichever
// button closed it.
void frmRptIncidentParam::done(int result) {
    DropTempIncidentTable();
    QDialog::done(result);
}

std::unique_ptr<QDialog> MakeIncidentSitesDialog(cReportHost& host, const QString& caption) {
    auto dialog = std::make_unique<frmRptIncidentParam>(host);
    dialog->setWindowTitle(caption);
    return dialog;
}
