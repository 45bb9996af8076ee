// The report engine on 200,000 rows of a layout shaped like the database report: laying the
// pages out, the preview's first page, and the whole report to PDF, with the growth of the
// process's peak memory. Prints; never fails on time. BENCH_REPORT_PDF names a file to keep
// the PDF for a look.
#include "BenchMemory.h"
#include "Database.h"
#include "ReportEngine.h"
#include "ReportPreview.h"
#include "TestHome.h"
#include "TestMain.h"
#include "mGlobals.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

// Used both to fill tblCustom and in the printed summary, so the reported row count is the count
// that was inserted.
constexpr int kRows = 200000;

// The database report's layout as its builder will make it (twips; margins 1440).
ReportLayout databaseReportLayout() {
    // Rectangles are {left, top, width, height} in twips, the order the heading loop below spells
    // out.
    ReportLayout layout;
    layout.caption = "Database Report";
    layout.width = 8735;
    layout.datePattern = "dd/MM/yyyy";
    // Sections are added in print order: report header, page header, detail, page footer, report
    // footer.
    layout.AddSection(ReportSection::ReportHeader, "Section4", 0);
    // Every item in the 3015-twip page header fits inside it: the lowest heading ends at 2787 +
    // 225 = 3012, and Line1 sits at 3000.
    ReportSection& ph = layout.AddSection(ReportSection::PageHeader, "Section2", 3015);
    ph.AddLabel("lblCompanyInfo", {567, 432, 7464, 938}, ReportAlign::Center, true,
                "ACME Security\r\nNorth Site\r\n\r\n");
    // The font is set through the reference AddLabel returns, so only the title label gets
    // ReportFont::Title().
    ph.AddLabel("lblReportTitle", {120, 1512, 8400, 540}, ReportAlign::Center, false,
                "Database Report")
        .font = ReportFont::Title();
    ph.AddLabel("lblDateRange", {120, 2173, 8400, 240}, ReportAlign::Center, false,
                "Date Range:   From 01/01/2026 00:00 to 31/12/2026 23:59");
    ph.AddLabel("lblPrintDate", {0, 0, 1000, 225}, ReportAlign::Left, false, "Print Date:");
    ph.AddLabel("lblPrinted", {1039, 0, 1700, 225}, ReportAlign::Left, false, "%d   %t");
    ph.AddLabel("lblProduct", {2835, 0, 2880, 225}, ReportAlign::Center, false,
                "TK-22 Trevano Reports");
    ph.AddLabel("lblPage", {6165, 0, 780, 225}, ReportAlign::Right, false, "Page");
    ph.AddLabel("lblPageNo", {6960, 0, 400, 225}, ReportAlign::Right, false, "%p");
    ph.AddLabel("lblSlash", {7370, 0, 300, 225}, ReportAlign::Center, false, "/");
    ph.AddLabel("lblPages", {7701, 0, 1000, 225}, ReportAlign::Left, false, "%P");
    const struct {
        const char* name;
        const char* text;
        int left, top, width;
    } headings[] = {{"lblHdrDate", "Date / Time", 0, 2740, 1600},
                    {"lblHdrID", "ID", 1650, 2740, 900},
                    {"lblHdrButton", "Button Name", 2580, 2740, 2000},
                    {"lblHdrGroup", "Group Name", 4620, 2740, 2700},
                    {"lblHdrType", "Type", 7417, 2787, 1300}};
    // Each heading is 225 twips tall and made bold through the returned reference. The type
    // heading sits 47 twips lower than the others (2787 against 2740).
    for (const auto& h : headings)
        ph.AddLabel(h.name, {h.left, h.top, h.width, 225}, ReportAlign::Left, false, h.text).font =
            ReportFont::Bold();
    ph.AddLine("Line1", 0, 3000, 8595);
    ReportSection& detail = layout.AddSection(ReportSection::Detail, "Section1", 270);
    // Date and time are two fields on the same tDateTime column, each with its own pattern, side
    // by side (960 + 630 = 1590 twips).
    detail.AddField("txtDate", "tDateTime", {0, 0, 960, 270}, ReportAlign::Left, false,
                    "dd/MM/yyyy");
    detail.AddField("txtTime", "tDateTime", {960, 0, 630, 270}, ReportAlign::Left, false, "HH:mm");
    // These fields leave out the trailing arguments, so AddField's defaults apply. The table's
    // tLocationDesc column has no field in this layout.
    detail.AddField("txtCode", "tButtonCode", {1650, 0, 870, 270});
    detail.AddField("txtName", "tButtonName", {2580, 0, 2035, 270});
    detail.AddField("txtGroup", "tGroupName", {4724, 0, 2552, 270});
    detail.AddField("txtType", "tType", {7370, 0, 1365, 270});
    layout.AddSection(ReportSection::PageFooter, "Section3", 0);
    // The footer's rule is at its top and the end label sits 288 twips below it, inside the
    // 573-twip height (288 + 240 = 528).
    ReportSection& rf = layout.AddSection(ReportSection::ReportFooter, "Section5", 573);
    rf.AddLine("Line2", 0, 0, 8640);
    rf.AddLabel("lblEnd", {3168, 288, 2880, 240}, ReportAlign::Center, false, "End Of Report");
    return layout;
}

// Creates tblCustom with six nullable text columns and fills it through one prepared insert inside
// a single transaction, committed once after the last row.
void fillCustomTable(int rows) {
    gConn->Execute("CREATE TABLE tblCustom ( tDateTime VARCHAR NULL, tButtonCode VARCHAR NULL, "
                   "tButtonName VARCHAR NULL, tLocationDesc VARCHAR NULL, "
                   "tGroupName VARCHAR NULL, tType VARCHAR NULL)");
    DbTransaction transaction(*gConn);
    DbStatement insert(*gConn, "INSERT INTO tblCustom VALUES (?, ?, ?, ?, ?, ?)");
    const QDateTime start(QDate(2026, 1, 1), QTime(0, 0));
    for (int i = 0; i < rows; ++i) {
        // Rows are 157 seconds apart, so the last of 200,000 falls 199,999 × 157 = 31,399,843 s,
        // about 363 days, after the start, and every row stays in 2026.
        const QDateTime at = start.addSecs(qint64(i) * 157);
        // The code is i mod 4096 as six upper-case hex digits: i = 4106 gives 10, which becomes
        // "00000A". The other columns repeat with periods 97, 13, 7 and 3, and every fifth row is
        // an Event.
        insert.Execute({at.toString("yyyy-MM-dd HH:mm:ss"),
                        QString("%1").arg(i % 4096, 6, 16, QLatin1Char('0')).toUpper(),
                        QString("Location %1").arg(i % 97), QString("Description %1").arg(i % 13),
                        QString("Site %1 - Building %2").arg(i % 7).arg(i % 3),
                        i % 5 == 0 ? QString("Event") : QString("Location")});
    }
    transaction.Commit();
}

} // namespace

class bench_reports : public QObject {
    Q_OBJECT
private slots:
    void databaseReport();
};

void bench_reports::databaseReport() {
    TestHome home;
    home.openGlobals();
    fillCustomTable(kRows);

    // Growth is measured from the resident size taken once the table is filled and the globals are
    // open, before the data source and document exist.
    const qint64 before = StatusKb("VmRSS:");
    ResetPeak();
    ReportTableSource rows(*gConn, "tblCustom");
    // Printed at a fixed time, so that the PDFs of two runs can be compared.
    ReportDocument report(databaseReportLayout(), rows, QDateTime(QDate(2026, 2, 1), QTime(8, 0)));
    QElapsedTimer timer;
    timer.start();
    // Only pagination is timed; building the document is outside the timer.
    QVERIFY(report.Paginate());
    const qint64 paginate = timer.elapsed();
    const qint64 afterPaginate = StatusKb("VmHWM:");

    timer.restart();
    // The first-page time covers building, showing and exposing the preview, then waiting until
    // its view reports at least one rendered page. QTRY_VERIFY polls for this up to its default
    // timeout.
    ReportPreview preview(report);
    preview.resize(1000, 800);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QTRY_VERIFY(preview.View()->PagesRendered() > 0);
    const qint64 firstPage = timer.elapsed();
    preview.close();

    const QString kept = qEnvironmentVariable("BENCH_REPORT_PDF");
    // An unset or empty BENCH_REPORT_PDF puts the PDF inside the test home.
    const QString path = kept.isEmpty() ? home.file("database.pdf") : kept;
    timer.restart();
    QVERIFY(report.WritePdf(path));
    const qint64 pdf = timer.elapsed();
    // Read after the PDF is written, this high-water mark covers pagination, preview and PDF
    // together.
    const qint64 peak = StatusKb("VmHWM:");

    qInfo("rows %d, pages %d", kRows, report.PageCount());
    qInfo("pagination: %lld ms (target < 5000)", paginate);
    qInfo("preview's first page: %lld ms (target < 1000)", firstPage);
    // The per-page time divides the PDF time by the page count. The size is printed in MiB, so
    // 2,097,152 bytes prints 2.0 MB.
    qInfo("whole report to PDF: %lld ms (target < 20000), %.2f ms a page, %.1f MB file", pdf,
          double(pdf) / report.PageCount(), QFileInfo(path).size() / 1048576.0);
    // Both figures are kB differences from the baseline divided by 1024, so a growth of 51,200 kB
    // prints 50.0 MB.
    qInfo("peak memory growth: %.1f MB after pagination, %.1f MB at the end (target < 50)",
          (afterPaginate - before) / 1024.0, (peak - before) / 1024.0);
}

TREVANO_TEST_MAIN(bench_reports)
#include "bench_reports.moc"
