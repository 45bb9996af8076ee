// The report engine: pages laid out from real scratch tables, caption codes, display formats,
// the preview, PDF and printing read back with poppler.
#include "Database.h"
#include "PreviewChecks.h"
#include "ReportEngine.h"
#include "ReportPreview.h"
#include "TestHome.h"
#include "TestMain.h"
#include "TextLineCache.h"
#include "Translator.h"
#include "mDbUtil.h"
#include "mGlobals.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QScrollBar>
#include <ctime>

using PreviewChecks::PdfText;

namespace {

// A page of 612 x 360 points (12240 x 7200 twips): inside margins of 1440 and below a page
// header of 720 there are 3600 twips, room for exactly ten detail bands of 360.
ReportLayout testLayout(int footerHeight = 0) {
    // The page header holds a centred title and a right-aligned "%p / %P" label. The detail band
    // prints Field0 in txtValue and Field1 in txtNote, whose final true makes it the can-grow
    // field the growth tests rely on. The "End Of Report" footer is added only for a positive
    // footerHeight.
    ReportLayout layout;
    layout.caption = QStringLiteral("Engine Test");
    layout.pageSize = QPageSize(QSizeF(612, 360), QPageSize::Point, QStringLiteral("test"));
    // 612 points are 12240 twips at 20 twips a point. Less two margins of 1440, that leaves the
    // 9360 set here.
    layout.width = 9360;
    ReportSection& header = layout.AddSection(ReportSection::PageHeader, "PH", 720);
    header.AddLabel("lblTitle", {0, 0, 9360, 300}, ReportAlign::Center, false, "Engine Test");
    header.AddLabel("lblPage", {6000, 360, 3360, 240}, ReportAlign::Right, false, "%p / %P");
    ReportSection& detail = layout.AddSection(ReportSection::Detail, "D", 360);
    detail.AddField("txtValue", "Field0", {0, 0, 2000, 300});
    detail.AddField("txtNote", "Field1", {2000, 0, 4000, 300}, ReportAlign::Left, true);
    if (footerHeight > 0)
        layout.AddSection(ReportSection::ReportFooter, "RF", footerHeight)
            .AddLabel("lblEnd", {0, 0, 9360, 240}, ReportAlign::Center, false, "End Of Report");
    return layout;
}

// Rows 1..n into tblReportTemp: Field0 the number, Field1 a note, Field2 a group.
void fillRows(int count, const QMap<int, QString>& notes = {},
              const std::function<QString(int)>& group = {}) {
    // QVERIFY returns from this void helper on failure and records the failure, but the caller
    // goes on. A second call empties the table, yet its IDs keep counting, as pagesKeepRowKeys
    // shows.
    QVERIFY(InitRptTmp());
    // All inserts share one transaction and take effect together at Commit. Rows without a note or
    // a group function get an empty string in those columns.
    DbTransaction transaction(*gConn);
    DbStatement insert(*gConn,
                       "INSERT INTO tblReportTemp (Field0, Field1, Field2) VALUES (?, ?, ?)");
    for (int i = 1; i <= count; ++i)
        insert.Execute({QString::number(i), notes.value(i), group ? group(i) : QString()});
    transaction.Commit();
}

// Joins words with blanks and folds runs of consecutive numbers into "first-last". For example, 1
// 2 3 5 G:A 7 gives "1-3 5 G:A 7": 5 breaks the run because it is not 4, and G:A ends the run of
// 5.
QString compress(const QStringList& words) {
    QStringList out;
    int runStart = -1;
    int previous = -1;
    // Writes the open run, if there is one, as a single number or a range, then closes it. It runs
    // before every word that does not extend the run and once more after the loop.
    auto flush = [&] {
        if (runStart < 0)
            return;
        out << (previous == runStart ? QString::number(runStart)
                                     : QStringLiteral("%1-%2").arg(runStart).arg(previous));
        runStart = -1;
    };
    for (const QString& w : words) {
        bool number = false;
        const int n = w.toInt(&number);
        if (number && runStart >= 0 && n == previous + 1) {
            previous = n;
            continue;
        }
        flush();
        if (number) {
            runStart = previous = n;
        } else {
            out << w;
        }
    }
    flush();
    return out.join(' ');
}

// Each page's bands below the page header: row numbers (runs compressed), "G:x" for a group
// header, "END" for the report footer; pages separated by "|".
QString summary(const ReportDocument& report) {
    // Page header items are left out because only txtValue, txtGroup and lblEnd are picked. A page
    // with none of these adds an empty string between its separators.
    QStringList pages;
    for (int p = 0; p < report.PageCount(); ++p) {
        QStringList words;
        for (const ReportTextItem& item : report.PageItems(p)) {
            if (item.control == "txtValue")
                words << item.text;
            else if (item.control == "txtGroup")
                words << "G:" + item.text;
            else if (item.control == "lblEnd")
                words << "END";
        }
        pages << compress(words);
    }
    return pages.join('|');
}

// Walks the page's items in order and remembers the latest txtValue text as the current row, so a
// control is tied to the row whose value came before it. This needs txtValue to be added first to
// each detail band, as in every layout here. With no rowText the first item of that control wins;
// with no match a default item comes back.
ReportTextItem itemOf(const ReportDocument& report, int page, const QString& control,
                      const QString& rowText = QString()) {
    const QVector<ReportTextItem> items = report.PageItems(page);
    QString row;
    for (const ReportTextItem& item : items) {
        if (item.control == "txtValue")
            row = item.text;
        if (item.control == control && (rowText.isEmpty() || row == rowText))
            return item;
    }
    return {};
}

// Runs pdfinfo for up to 20 seconds and reads the count from its "Pages:" line. It returns -1 when
// no such line comes back.
int pdfPages(const QString& path) {
    QProcess p;
    p.start("pdfinfo", {path});
    p.waitForFinished(20000);
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The report's text font: pixels of a twip, unhinted, no kerning, no ligatures.
QFont reportTextFont(bool bold = false) {
    // A pixel size of 160, at one pixel a twip, is 160 twips, which is 8 points. With hinting,
    // kerning and shaping off, glyphs are placed by the font's own metrics rather than fitted to
    // the device, and no ligatures form.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(160);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

using DrawLine = std::function<void(QPainter&, const QRectF&)>;

// A strip of a page drawn by `draw` in twips, `scale` device pixels to the twip, and a text
// after it that a cut must not reach.
void drawStrip(QPaintDevice& device, double scale, Qt::LayoutDirection direction,
               const DrawLine& draw, const QRectF& box) {
    // The painter's scale turns twips into device units. "End" is drawn afterwards with the same
    // painter, to the left of the box. If a draw left its clip on the painter, "End" would be cut
    // and the comparison with plain drawText would fail.
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setLayoutDirection(direction);
    painter.scale(scale, scale);
    draw(painter, box);
    painter.drawText(QPointF(100, 450), QStringLiteral("End"));
}

// The strip as the preview draws it, an eighth of a pixel to the twip, on a device of `dpi`.
QImage drawnOnImage(const DrawLine& draw, const QRectF& box, int dpi = 96,
                    Qt::LayoutDirection direction = Qt::LeftToRight) {
    // At an eighth of a pixel a twip, 875 by 64 pixels cover 7000 by 512 twips. That leaves room
    // for the widest box here, ending at 2000 + 3000, and for the "End" line at 450. Dots per
    // metre carry the resolution: for 96 dpi that is qRound(96 / 0.0254) = 3780, which sets the
    // pixels of point-sized fonts.
    QImage image(875, 64, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    drawStrip(image, 1.0 / 8, direction, draw, box);
    return image;
}

// The strip in a PDF as WritePdf makes it, without the moment it was made.
QByteArray drawnInPdf(const DrawLine& draw, const QRectF& box,
                      Qt::LayoutDirection direction = Qt::LeftToRight) {
    // The inner block destroys the writer and the buffer before the bytes are read. At 1200 dots
    // and 1440 twips an inch, one twip is about 0.83 dots, and the 350 by 24 point page is 7000 by
    // 480 twips.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setPageSize(QPageSize(QSizeF(350, 24), QPageSize::Point, QStringLiteral("strip")));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        drawStrip(writer, 1200.0 / 1440, direction, draw, box);
    }
    // Removes the text from "/CreationDate (" up to its closing parenthesis. Two PDFs drawn alike
    // then compare byte for byte, whenever they were written.
    const qsizetype date = bytes.indexOf("/CreationDate (");
    return date < 0 ? bytes : bytes.remove(date, bytes.indexOf(')', date) - date);
}

} // namespace

// Each slot works in home's scratch database and folder; init prepares it for every test function
// and cleanup leaves it.
class tst_reportengine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageBreaks_data();
    void pageBreaks();
    void canGrowPushesTheNextBand();
    void lineBreaksPerFontAndWidth();
    void growthAddsUp_data();
    void growthAddsUp();
    void bandTallerThanAPage();
    void clipsWithoutCanGrow();
    void groupHeaderNeverEndsAPage();
    void pagesKeepRowKeys();
    void querySourceKeepsKeysOnly();
    void missingColumnFails();
    void stoppedLayoutHasNoPages();
    void captionCodes_data();
    void captionCodes();
    void codesInsideValues_data();
    void codesInsideValues();
    void codesOnEveryPage();
    void displayFormats_data();
    void displayFormats();
    void pdfReadBack();
    void previewPaintsOnDemand();
    void previewButtonsHaveNames_data();
    void previewButtonsHaveNames();
    void printHonoursThePageRange();
    void saveAsPdf();
    void saveAsPdfWithTheProposedName_data();
    void saveAsPdfWithTheProposedName();
    void linesDrawnAsDrawTextDraws_data();
    void linesDrawnAsDrawTextDraws();
    void oneCacheForFontsAndDevices();

private:
    RowHome home;
};

void tst_reportengine::initTestCase() {
    // A zone with daylight saving time, so that a time in the spring gap is a real trap.
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library's local time conversions pick up the new TZ.
    tzset();
}

// The functions named here refill the scratch table themselves or use none. enter gets true for
// them, and openGlobals runs only when enter returns false.
void tst_reportengine::init() {
    // The rows of these fill the report table anew or use no table at all.
    const QByteArray function = QTest::currentTestFunction();
    if (!home.enter(function == "pageBreaks" || function == "growthAddsUp" ||
                    function == "captionCodes" || function == "codesInsideValues" ||
                    function == "displayFormats" || function == "linesDrawnAsDrawTextDraws"))
        home->openGlobals();
}

void tst_reportengine::cleanup() {
    home.leave();
}

void tst_reportengine::pageBreaks_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("footer");
    QTest::addColumn<QString>("expected");
    // Ten bands of 360 fill the 3600 twips exactly. With a 360 footer, nine rows plus the footer
    // make 3600 and fit, while ten rows push the footer onto page 2. Twenty-five rows give pages
    // of 10, 10 and 5, with the 240 footer after row 25.
    QTest::newRow("page exactly full") << 10 << 0 << "1-10";
    QTest::newRow("one row more") << 11 << 0 << "1-10|11";
    QTest::newRow("footer fits") << 9 << 360 << "1-9 END";
    QTest::newRow("footer overflows") << 10 << 360 << "1-10|END";
    // With no rows only the footer prints. With neither rows nor a footer the summary is empty.
    QTest::newRow("empty source") << 0 << 360 << "END";
    QTest::newRow("empty source, no footer") << 0 << 0 << "";
    QTest::newRow("three pages") << 25 << 240 << "1-10|11-20|21-25 END";
}

void tst_reportengine::pageBreaks() {
    QFETCH(int, rows);
    QFETCH(int, footer);
    QFETCH(QString, expected);
    fillRows(rows);
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(testLayout(footer), source);
    QVERIFY(report.Paginate());
    QCOMPARE(summary(report), expected);
    QCOMPARE(report.RowCount(), qint64(rows));
    // Every page has its page header, with its number and the total.
    for (int p = 0; p < report.PageCount(); ++p)
        QCOMPARE(itemOf(report, p, "lblPage").text,
                 QStringLiteral("%1 / %2").arg(p + 1).arg(report.PageCount()));
    // The bands stand one under the other from the page header down.
    if (rows > 0) {
        // The first band starts at the top margin plus the page header, 1440 + 720 = 2160. The
        // second starts one band of 360 lower.
        QCOMPARE(itemOf(report, 0, "txtValue", "1").rect.top(), 1440.0 + 720);
        QCOMPARE(itemOf(report, 0, "txtValue", "2").rect.top(), 1440.0 + 720 + 360);
    }
}

void tst_reportengine::canGrowPushesTheNextBand() {
    const QString note = QString("patrol note ").repeated(10).trimmed(); // about three lines
    fillRows(12, {{3, note}});
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(testLayout(), source);
    QVERIFY(report.Paginate());
    const ReportTextItem grown = itemOf(report, 0, "txtNote", "3");
    const int lines = grown.text.count('\n') + 1;
    QVERIFY2(lines >= 2, qPrintable(grown.text));
    QCOMPARE(grown.text.simplified(), note); // wrapped at blanks, nothing lost
    // Growth is the field's height beyond its design height of 300. The next band is pushed by
    // that growth rounded up to a whole twip.
    const double growth = grown.rect.height() - 300;
    QVERIFY(growth > 0);
    const double row3 = itemOf(report, 0, "txtValue", "3").rect.top();
    const double row4 = itemOf(report, 0, "txtValue", "4").rect.top();
    QCOMPARE(row4 - row3, 360 + std::ceil(growth));
    // The grown band takes the room of the tenth row, which opens page 2.
    const int fitting = 3 + int((3600 - 2 * 360 - (360 + std::ceil(growth))) / 360);
    QCOMPARE(summary(report), QStringLiteral("1-%1|%2-12").arg(fitting).arg(fitting + 1));
}

// A text that repeats down the report is broken once for each font and width it is printed
// in: the narrow field, the wide one and the larger bold one each keep their own lines, on the
// first row as on the last, and the same as a report of that one row.
void tst_reportengine::lineBreaksPerFontAndWidth() {
    // The three fields print the same Field1 at widths of 4000, 1500 and 2900, and txtBig is also
    // 12 point bold, so each needs its own line breaks.
    const auto layoutOf = [] {
        ReportLayout layout;
        layout.pageSize = QPageSize(QSizeF(612, 792), QPageSize::Point, QStringLiteral("test"));
        layout.width = 9360;
        ReportSection& detail = layout.AddSection(ReportSection::Detail, "D", 400);
        detail.AddField("txtValue", "Field0", {0, 0, 600, 300});
        detail.AddField("txtWide", "Field1", {700, 0, 4000, 300}, ReportAlign::Left, true);
        detail.AddField("txtNarrow", "Field1", {4800, 0, 1500, 300}, ReportAlign::Left, true);
        ReportControl& big =
            detail.AddField("txtBig", "Field1", {6400, 0, 2900, 300}, ReportAlign::Left, true);
        big.font.points = 12;
        big.font.bold = true;
        return layout;
    };
    const QString note = QString("North gate checked ").repeated(4).trimmed();
    const QStringList controls{"txtWide", "txtNarrow", "txtBig"};
    QStringList single;
    {
        fillRows(1, {{1, note}});
        ReportTableSource source(*gConn, "tblReportTemp");
        ReportDocument report(layoutOf(), source);
        QVERIFY(report.Paginate());
        for (const QString& c : controls)
            single << itemOf(report, 0, c, "1").text;
    }
    // The 1500 field must break into more lines than the 4000 one, and the bold 12-point field
    // must break differently from the wide plain one. Otherwise one layout of the text could stand
    // in for all three.
    QVERIFY2(single[0].count('\n') < single[1].count('\n'), qPrintable(single.join('|')));
    QVERIFY2(single[0] != single[2], qPrintable(single.join('|')));

    QMap<int, QString> notes;
    for (int i = 1; i <= 40; ++i)
        notes[i] = note;
    fillRows(40, notes);
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(layoutOf(), source);
    QVERIFY(report.Paginate());
    const int last = report.PageCount() - 1;
    // Row 1 on the first page and row 40 on the last page must match the one-row report field by
    // field.
    for (int i = 0; i < controls.size(); ++i) {
        QCOMPARE(itemOf(report, 0, controls[i], "1").text, single[i]);
        QCOMPARE(itemOf(report, last, controls[i], "40").text, single[i]);
    }
}

// Controls given as "name left top width height [g]" ("g": a can-grow field whose note wraps
// to several lines; else a fixed label); each expected move is a multiple of that growth.
void tst_reportengine::growthAddsUp_data() {
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QString>("moves");
    QTest::addColumn<int>("bandGrowth");
    QTest::newRow("two stacked growing") << "A 0 0 2000 300 g; B 0 300 2000 300 g; C 0 600 2000 300"
                                         << "A:0 B:1 C:2" << 2;
    QTest::newRow("three stacked growing")
        << "A 0 0 2000 300 g; B 0 300 2000 300 g; C 0 600 2000 300 g; D 0 900 2000 300"
        << "A:0 B:1 C:2 D:3" << 3;
    QTest::newRow("listed bottom up")
        << "D 0 900 2000 300; C 0 600 2000 300 g; B 0 300 2000 300 g; A 0 0 2000 300 g"
        << "D:3 C:2 B:1 A:0" << 3;
    // A control whose top is at or below a grown control's bottom moves down, whatever its
    // horizontal place. G sits beside the fixed B, yet moves one growth, as B does.
    QTest::newRow("grown beside a fixed one")
        << "A 0 0 2000 300 g; F 3000 0 2000 300; B 0 300 2000 300; G 3000 300 2000 300"
        << "A:0 F:0 B:1 G:1" << 1;
    // A pushes F, which lies wholly below it, by one growth. B, below F, moves with it and grows
    // itself, so C moves by two.
    QTest::newRow("pushed through a fixed one")
        << "A 0 0 2000 300 g; F 3000 300 2000 300; B 0 600 2000 300 g; C 0 900 2000 300"
        << "A:0 F:1 B:1 C:2" << 2;
    // Growers on the same level add only one growth to what lies below them.
    QTest::newRow("growing side by side")
        << "A 0 0 2000 300 g; B 3000 0 2000 300 g; C 0 300 2000 300"
        << "A:0 B:0 C:1" << 1;
    // N starts at 200, inside A's 0 to 300, so A's growth does not move it.
    QTest::newRow("not wholly below") << "A 0 0 2000 300 g; N 3000 200 2000 300; C 0 300 2000 300"
                                      << "A:0 N:0 C:1" << 1;
}

void tst_reportengine::growthAddsUp() {
    QFETCH(QString, controls);
    QFETCH(QString, moves);
    QFETCH(int, bandGrowth);
    const int sectionHeight = 1300;
    ReportLayout layout;
    layout.pageSize = QPageSize(QSizeF(612, 792), QPageSize::Point, QStringLiteral("test"));
    layout.width = 9360;
    ReportSection& detail = layout.AddSection(ReportSection::Detail, "D", sectionHeight);
    detail.AddField("txtValue", "Field0", {6000, 0, 1000, 300});
    QMap<QString, int> designTop;
    QString grower;
    // A sixth word makes the control a can-grow field on Field1; otherwise it is a label showing
    // its own name. The first grower listed is the one measured.
    for (const QString& control : controls.split(';')) {
        const QStringList p = control.split(' ', Qt::SkipEmptyParts);
        const QRect rect(p[1].toInt(), p[2].toInt(), p[3].toInt(), p[4].toInt());
        designTop[p[0]] = rect.top();
        if (p.size() > 5) {
            detail.AddField(p[0], "Field1", rect, ReportAlign::Left, true);
            if (grower.isEmpty())
                grower = p[0];
        } else {
            detail.AddLabel(p[0], rect, ReportAlign::Left, false, p[0]);
        }
    }
    // Every grower is 2000 wide and shows the same note, so each grows by the same amount and
    // every move is a whole multiple of it.
    const QString note = QString("patrol note ").repeated(6).trimmed();
    fillRows(2, {{1, note}, {2, note}});
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(layout, source);
    QVERIFY(report.Paginate());
    const ReportTextItem grown = itemOf(report, 0, grower, "1");
    QVERIFY2(grown.text.count('\n') >= 1, qPrintable(grown.text));
    // Rounded up to whole twips, like band heights, so moved / growth prints as a whole number
    // such as 0, 1 or 2.
    const int growth = int(std::ceil(grown.rect.height())) - 300;
    QVERIFY(growth > 0);
    const double bandTop = itemOf(report, 0, "txtValue", "1").rect.top();
    QStringList seen;
    for (const QString& control : controls.split(';')) {
        const QString name = control.split(' ', Qt::SkipEmptyParts).first();
        // The move is the printed top less the band's top and less the control's design top.
        const double moved = itemOf(report, 0, name, "1").rect.top() - bandTop - designTop[name];
        seen << QStringLiteral("%1:%2").arg(name).arg(moved / growth);
    }
    QCOMPARE(seen.join(' '), moves);
    // The next band starts below the lowest grown control.
    QCOMPARE(itemOf(report, 0, "txtValue", "2").rect.top() - bandTop,
             double(sectionHeight + bandGrowth * growth));
}

void tst_reportengine::bandTallerThanAPage() {
    fillRows(4, {{2, QString("a very long note ").repeated(200)}});
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(testLayout(360), source);
    QVERIFY(report.Paginate());
    // Printed clipped on a page of its own, and the layout goes on after it.
    QCOMPARE(summary(report), QString("1|2|3-4 END"));
    // Row 2's band starts page 2 right under the page header, at 2160.
    QCOMPARE(itemOf(report, 1, "txtValue", "2").rect.top(), 1440.0 + 720);
}

void tst_reportengine::clipsWithoutCanGrow() {
    QVERIFY(InitRptTmp());
    // 255 underscores have no blank to wrap at, and txtValue is not can-grow, so the text stays
    // one line at its design height of 300.
    gConn->Execute("INSERT INTO tblReportTemp (Field0) VALUES (?)", {QString(255, '_')});
    ReportLayout layout = testLayout();
    // The caption has CR LF breaks. A label that cannot grow keeps only its first line.
    layout.Section("PH").AddLabel("lblCompany", {0, 400, 4000, 300}, ReportAlign::Left, false,
                                  "line one\r\nline two\r\nline three");
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(layout, source);
    QVERIFY(report.Paginate());
    const ReportTextItem rule = itemOf(report, 0, "txtValue");
    QCOMPARE(rule.text, QString(255, '_')); // one line, clipped by its box when painted
    QCOMPARE(rule.rect.height(), 300.0);
    QCOMPARE(itemOf(report, 0, "lblCompany").text, QString("line one"));
    QCOMPARE(summary(report), QString(255, '_'));
}

void tst_reportengine::groupHeaderNeverEndsAPage() {
    // Eight rows of group A fill nine bands with their header; B's header would be the
    // tenth and last band of page 1, so it moves to page 2 with its first row.
    fillRows(12, {}, [](int i) { return i <= 8 ? QString("A") : QString("B"); });
    ReportLayout layout = testLayout(360);
    layout.groupColumn = "Field2";
    layout.AddSection(ReportSection::GroupHeader, "GH", 360)
        .AddField("txtGroup", "Field2", {0, 0, 3000, 300});
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(layout, source);
    QVERIFY(report.Paginate());
    QCOMPARE(summary(report), QString("G:A 1-8|G:B 9-12 END"));

    // A group change inside a page prints its header there.
    fillRows(6, {}, [](int i) { return i <= 2 ? QString("A") : QString("B"); });
    ReportDocument small(layout, source);
    QVERIFY(small.Paginate());
    QCOMPARE(summary(small), QString("G:A 1-2 G:B 3-6 END"));
}

void tst_reportengine::pagesKeepRowKeys() {
    fillRows(15);
    fillRows(15); // emptied and filled again: the IDs go on from 16
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(testLayout(), source);
    QVERIFY(report.Paginate());
    // Page 2 starts with the eleventh row, whose key is 15 + 11 = 26. PageIndex keeps that key for
    // the page.
    QCOMPARE(report.PageCount(), 2);
    QCOMPARE(report.PageIndex().at(1).row.key, qint64(26));
    QCOMPARE(summary(report), QString("1-10|11-15"));
}

void tst_reportengine::querySourceKeepsKeysOnly() {
    DbStatement insert(*gConn, "INSERT INTO tblEvents (dtDLDateTime, dtDateTime, tButtonCode, "
                               "tPipeID) VALUES (?, ?, ?, ?)");
    // Written out of order: the query's own order (download, then time) must hold.
    insert.Execute({"2026-03-02 08:00:00", "2026-03-01 22:00:00", "00000B", "10000001"});
    insert.Execute({"2026-03-01 07:00:00", "2026-03-01 06:10:00", "00000A", "10000001"});
    insert.Execute({"2026-03-01 07:00:00", "2026-03-01 06:00:00", "0000AA", "10000001"});
    insert.Execute({"2026-03-01 07:00:00", "2026-03-01 06:05:00", "FFFFFF", "20000002"});
    const QString columns = "SELECT ID, dtDLDateTime, dtDateTime, tButtonCode FROM tblEvents ";
    // The list query takes tPipeID 10000001 in download, time and ID order; the second query,
    // given an ID, fetches one row. The 20000002 row is left out, and the 07:00 download's rows
    // come out by time: 06:00 before 06:10.
    ReportQuerySource source(*gConn,
                             columns + "WHERE tPipeID = ? ORDER BY dtDLDateTime, dtDateTime, ID",
                             {"10000001"}, columns + "WHERE ID = ?");
    ReportLayout layout = testLayout(360);
    layout.groupColumn = "dtDLDateTime";
    layout.AddSection(ReportSection::GroupHeader, "GH", 360)
        .AddField("txtGroup", "dtDLDateTime", {0, 0, 3000, 300}, ReportAlign::Left, false,
                  "dd.MM.yyyy HH:mm");
    ReportSection& detail = layout.Section("D");
    detail.Control("txtValue").column = "tButtonCode";
    detail.Control("txtNote").column = "dtDateTime";
    detail.Control("txtNote").format = "HH:mm";
    ReportDocument report(layout, source);
    QVERIFY(report.Paginate());
    QCOMPARE(report.RowCount(), qint64(3));
    QCOMPARE(summary(report),
             QString("G:01.03.2026 07:00 0000AA 00000A G:02.03.2026 08:00 00000B END"));
    QCOMPARE(itemOf(report, 0, "txtNote", "00000A").text, QString("06:10"));
}

void tst_reportengine::missingColumnFails() {
    fillRows(3);
    ReportLayout layout = testLayout();
    layout.Section("D").Control("txtValue").column = "Field99";
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(layout, source);
    // Paginate must throw an AppError whose description names the missing column. If it returns
    // normally, the test fails.
    try {
        report.Paginate();
        QFAIL("a column the layout prints is missing");
    } catch (const AppError& e) {
        QVERIFY(e.description.contains("Field99"));
    }
    // A label or section name the layout lacks reaches the caller's trap.
    QVERIFY_THROWS_EXCEPTION(AppError, layout.SetCaption("PH", "lblNone", "x"));
    QVERIFY_THROWS_EXCEPTION(AppError, layout.SetCaption("Nowhere", "lblTitle", "x"));
}

void tst_reportengine::stoppedLayoutHasNoPages() {
    fillRows(2000);
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(testLayout(), source);
    qint64 lastTotal = 0;
    // The callback gets progress and total counts and always returns false, so the layout stops at
    // its first call. Paginate then returns false and no pages remain.
    QVERIFY(!report.Paginate([&](qint64, qint64 total) {
        lastTotal = total;
        return false;
    }));
    QCOMPARE(lastTotal, qint64(2000));
    QCOMPARE(report.PageCount(), 0);
    // No statement is left open on the table: it can be dropped at once.
    gConn->Execute("DROP TABLE tblReportTemp");
}

void tst_reportengine::captionCodes_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("expected");
    // %p is the page, %P the total, and %d and %t the date and time passed in. Blanks between
    // codes are kept as written.
    QTest::newRow("page of pages") << "%p / %P"
                                   << "3 / 12";
    QTest::newRow("page alone") << "%p"
                                << "3";
    QTest::newRow("pages alone") << "%P"
                                 << "12";
    QTest::newRow("date and time, one blank") << "%d %t"
                                              << "31/12/2026 23:05";
    QTest::newRow("two blanks") << "%d  %t"
                                << "31/12/2026  23:05";
    QTest::newRow("three blanks") << "%d   %t"
                                  << "31/12/2026   23:05";
    QTest::newRow("inside a text") << "Page %p of %P."
                                   << "Page 3 of 12.";
    // A percent not followed by p, P, d or t stays as text.
    QTest::newRow("other codes stay") << "100% %x %"
                                      << "100% %x %";
    // "%%" is no escape: the first percent stays as text and the following %p becomes 3.
    QTest::newRow("no second pass") << "%%p"
                                    << "%3";
}

void tst_reportengine::captionCodes() {
    QFETCH(QString, caption);
    QFETCH(QString, expected);
    QCOMPARE(ReportDocument::ReplaceCodes(caption, 3, 12, "31/12/2026", "23:05"), expected);
}

// A value set at run time, label caption or field, prints as given; only the layout's own
// caption has its codes replaced.
void tst_reportengine::codesInsideValues_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("percent before a letter") << "Runde 100%plus";
    QTest::newRow("page codes") << "Tor %p von %P";
    QTest::newRow("date and time codes") << "Night %d shift %t";
    QTest::newRow("doubled percent") << "%%p 50%";
    QTest::newRow("code at the end") << "Gate %";
}

void tst_reportengine::codesInsideValues() {
    QFETCH(QString, value);
    fillRows(1, {{1, value}});
    ReportLayout layout = testLayout();
    layout.Section("PH").AddLabel("lblCompany", {0, 360, 5000, 240});
    layout.SetCaption("PH", "lblCompany", value);
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(layout, source);
    QVERIFY(report.Paginate());
    // The runtime caption and the field both come out unchanged, while lblPage, a caption from the
    // layout, still has its codes replaced.
    QCOMPARE(itemOf(report, 0, "lblCompany").text, value);
    QCOMPARE(itemOf(report, 0, "txtNote").text, value);
    QCOMPARE(itemOf(report, 0, "lblPage").text, QString("1 / 1"));
}

void tst_reportengine::codesOnEveryPage() {
    fillRows(15);
    ReportLayout layout = testLayout();
    layout.datePattern = "dd/MM/yyyy";
    layout.Section("PH").AddLabel("lblPrinted", {0, 360, 3000, 240}, ReportAlign::Left, false,
                                  "%d   %t");
    ReportTableSource source(*gConn, "tblReportTemp");
    // The report's moment is passed in. Through %t, 07:04:59 prints as 07:04 with the seconds
    // dropped, and datePattern gives 09/01/2026; page 2 must show both.
    ReportDocument report(layout, source, QDateTime(QDate(2026, 1, 9), QTime(7, 4, 59)));
    QVERIFY(report.Paginate());
    QCOMPARE(itemOf(report, 1, "lblPrinted").text, QString("09/01/2026   07:04"));
    QCOMPARE(itemOf(report, 1, "lblPage").text, QString("2 / 2"));
}

void tst_reportengine::displayFormats_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short date") << QVariant("2026-03-09 14:05:00") << "dd/MM/yyyy"
                                << "09/03/2026";
    QTest::newRow("time") << QVariant("2026-03-09 14:05:59") << "HH:mm"
                          << "14:05";
    QTest::newRow("seconds") << QVariant("2026-03-09 14:05:59") << "HH:mm:ss"
                             << "14:05:59";
    // The hour the clocks skip in spring still prints as the reader logged it.
    QTest::newRow("clock change gap") << QVariant("2026-03-29 02:30:00") << "dd.MM. HH:mm"
                                      << "29.03. 02:30";
    QTest::newRow("date only") << QVariant("2026-12-31") << "yyyy/MM/dd"
                               << "2026/12/31";
    QTest::newRow("time only") << QVariant("07:08:09") << "HH:mm"
                               << "07:08";
    QTest::newRow("no pattern") << QVariant("2026-03-09 14:05:00") << ""
                                << "2026-03-09 14:05:00";
    QTest::newRow("not a date") << QVariant("Lobby") << "HH:mm"
                                << "Lobby";
    // 30 February is no date, so the stored text comes back unchanged, as it does for text that is
    // no date at all.
    QTest::newRow("impossible date") << QVariant("2026-02-30 10:00:00") << "dd/MM/yyyy"
                                     << "2026-02-30 10:00:00";
    // Null and empty both print as empty. A number prints as its digits even under a time pattern.
    QTest::newRow("null") << QVariant() << "HH:mm"
                          << "";
    QTest::newRow("empty") << QVariant("") << "HH:mm"
                           << "";
    QTest::newRow("number") << QVariant(qlonglong(42)) << "HH:mm"
                            << "42";
}

void tst_reportengine::displayFormats() {
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(ReportDocument::FormatValue(value, pattern), expected);
}

void tst_reportengine::pdfReadBack() {
    // Twelve rows and a 360 footer make two pages: rows 1-10, then rows 11 and 12 with the footer.
    // Row 5 carries a dash and an umlaut, and row 7 carries "ff" and "ffi".
    fillRows(12, {{5, "Gate 3 – Überwachung"}, {7, "Office Staff"}});
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(testLayout(360), source);
    QVERIFY(report.Paginate());
    const QString path = home->file("report.pdf");
    QVERIFY(report.WritePdf(path));
    QCOMPARE(pdfPages(path), 2);
    const QString text = PdfText(path);
    QVERIFY2(text.contains("Engine Test"), qPrintable(text));
    QVERIFY(text.contains(QRegularExpression("1\\s*/\\s*2")));
    QVERIFY(text.contains(QRegularExpression("2\\s*/\\s*2")));
    QVERIFY(text.contains("Gate 3 – Überwachung"));
    QVERIFY(text.contains("End Of Report"));
    // Drawn without ligatures: the text can be searched for what it says.
    QVERIFY2(text.contains("Office Staff"), qPrintable(text));
    // U+FB00 to U+FB06 are the Latin ligature presentation forms such as ff and fi. None of them
    // may appear in the extracted text.
    QVERIFY(!text.contains(QRegularExpression("[\\x{FB00}-\\x{FB06}]")));
    // The extracted text is split into pages at its form feeds. Row 12 must be on page 2, and row
    // 11 must not be on page 1.
    const QStringList pages = text.split('\f');
    QVERIFY(pages.value(1).contains(QRegularExpression("\\b12\\b")));
    QVERIFY(!pages.value(0).contains(QRegularExpression("\\b11\\b")));
    // The report's own font is embedded, so every machine breaks the pages alike.
    QProcess fonts;
    fonts.start("pdffonts", {path});
    fonts.waitForFinished(20000);
    QVERIFY(QString::fromUtf8(fonts.readAllStandardOutput()).contains("DejaVuSans"));

    // A file that cannot be written fails loudly and leaves nothing behind.
    const QString nowhere = home->file("missing-folder/report.pdf");
    // WritePdf throws an AppError when the folder does not exist, and no file is left at that
    // path.
    QVERIFY_THROWS_EXCEPTION(AppError, report.WritePdf(nowhere));
    QVERIFY(!QFileInfo::exists(nowhere));
}

void tst_reportengine::previewPaintsOnDemand() {
    // 400 rows fill 40 pages of ten bands. The 360 footer no longer fits, so it gets page 41.
    fillRows(400);
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(testLayout(360), source);
    QVERIFY(report.Paginate());
    QCOMPARE(report.PageCount(), 41);
    ReportPreview preview(report);
    preview.resize(700, 500);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QCOMPARE(preview.windowTitle(), QString("Engine Test"));
    QCOMPARE(preview.PageText(), QString("Page 1 of 41"));
    for (const QAbstractButton* b : preview.findChildren<QAbstractButton*>())
        QVERIFY2(!QString(b->text()).remove('&').isEmpty() || !b->accessibleName().isEmpty(),
                 qPrintable(b->objectName() + " has no name a screen reader can read"));
    // Painting is lazy: at first only a few visible pages are rendered, three at most. Even after
    // jumping to the last page in whole-page view, the count stays at ten or fewer.
    QTRY_VERIFY(preview.View()->PagesRendered() > 0);
    QVERIFY(preview.View()->PagesRendered() <= 3);
    // ShowPage counts from 0, so 29 shows "Page 30 of 41". Changing the zoom keeps that page
    // current.
    preview.ShowPage(29);
    QCOMPARE(preview.PageText(), QString("Page 30 of 41"));
    preview.SetZoom(ReportPageView::WholePage);
    QCOMPARE(preview.CurrentPage(), 29);
    QTest::keyClick(preview.View(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(preview.PageText(), QString("Page 41 of 41"));
    QApplication::processEvents();
    QVERIFY(preview.View()->PagesRendered() <= 10);
    preview.SetZoom(200);
    QVERIFY(preview.View()->PageSizePixels().width() > 1500);
}

void tst_reportengine::previewButtonsHaveNames_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("firstPage");
    QTest::newRow("English") << 0 << "First Page";
    // The first-page button's accessible name follows the language the globals are opened with.
    QTest::newRow("German") << 2 << "Erste Seite";
}

void tst_reportengine::previewButtonsHaveNames() {
    QFETCH(int, language);
    QFETCH(QString, firstPage);
    home->closeGlobals();
    home->openGlobals(language);
    // forms stays installed until it is destroyed at the end of the function, because a
    // QTranslator removes itself from the application when destroyed.
    DictionaryQtTranslator forms(*gTranslator); // as the program installs it
    QCoreApplication::installTranslator(&forms);
    fillRows(25);
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(testLayout(360), source);
    QVERIFY(report.Paginate());
    ReportPreview preview(report);
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    const QList<QAbstractButton*> buttons = preview.findChildren<QAbstractButton*>();
    // Every button, seven at least, must give a screen reader a name that is not blank and keeps
    // no '&' mnemonic marker.
    QVERIFY(buttons.size() >= 7);
    for (QAbstractButton* button : buttons) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        QVERIFY(a);
        QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(button->objectName()));
        QVERIFY2(!a->text(QAccessible::Name).contains('&'), qPrintable(button->objectName()));
    }
    QCOMPARE(preview.findChild<QAbstractButton*>("cmdFirst")->accessibleName(), firstPage);
}

// 25 rows with a 360 footer make three pages: 1-10, 11-20, then 21-25 with the footer.
void tst_reportengine::printHonoursThePageRange() {
    fillRows(25);
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(testLayout(360), source);
    QVERIFY(report.Paginate());
    ReportPreview preview(report);
    const QString path = home->file("printed.pdf");
    {
        // PrintAnswers answers the print dialog with this file and the page range 2 to 2. The
        // single page in the output, with "2 / 3" on it, bears that out. The dialog offers pages
        // up to 3.
        PrintAnswers printer(path, 2, 2);
        QVERIFY(preview.PrintReport());
        QCOMPARE(printer.dialogs.size(), 1);
        QCOMPARE(printer.dialogs.first().maxPage, 3);
    }
    QCOMPARE(pdfPages(path), 1);
    const QString text = PdfText(path);
    QVERIFY2(text.contains(QRegularExpression("2\\s*/\\s*3")), qPrintable(text));
    QVERIFY(!text.contains(QRegularExpression("1\\s*/\\s*3")));
    // Row 20 is the last row on page 2.
    QVERIFY(text.contains(QRegularExpression("\\b20\\b")));

    // With no file name the print dialog is cancelled, and PrintReport returns false.
    PrintAnswers cancelled{QString()};
    QVERIFY(!preview.PrintReport());
}

void tst_reportengine::saveAsPdf() {
    fillRows(3);
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(testLayout(360), source);
    QVERIFY(report.Paginate());
    ReportPreview preview(report);
    const QString path = home->file("saved.pdf");
    BoxRecorder boxes;
    {
        // FileAnswers answers the save dialog with path. The dialog must propose the pdf suffix.
        FileAnswers files({path});
        QVERIFY(preview.SaveAsPdf());
        QCOMPARE(files.dialogs.first().defaultSuffix, QString("pdf"));
    }
    QVERIFY(PdfText(path).contains("End Of Report"));
    QVERIFY(boxes.boxes.isEmpty());

    // An existing file is replaced only when the user says so.
    const qint64 size = QFileInfo(path).size();
    // Cutting the file to 10 bytes shows afterwards whether it was replaced. After No it still has
    // 10 bytes; after Yes it has the full report's size again.
    QFile::resize(path, 10);
    {
        FileAnswers files({path});
        boxes.answers = {Boxes::AnswerNo};
        QVERIFY(!preview.SaveAsPdf());
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().buttons, Boxes::Buttons::YesNo);
        QCOMPARE(QFileInfo(path).size(), qint64(10));
    }
    {
        FileAnswers files({path});
        QVERIFY(preview.SaveAsPdf()); // answered Yes by default
        QCOMPARE(QFileInfo(path).size(), size);
    }
    {
        // A folder that does not exist makes SaveAsPdf return false after a box starting "The
        // report could not be saved.".
        FileAnswers files({home->file("missing-folder/x.pdf")});
        QVERIFY(!preview.SaveAsPdf());
        QVERIFY(boxes.boxes.last().text.startsWith("The report could not be saved."));
    }
}

void tst_reportengine::saveAsPdfWithTheProposedName_data() {
    QTest::addColumn<bool>("hasDocuments");
    QTest::newRow("no Documents folder") << false;
    QTest::newRow("a Documents folder") << true;
}

// The user only presses Save: the proposed name lies in a folder that exists.
void tst_reportengine::saveAsPdfWithTheProposedName() {
    QFETCH(bool, hasDocuments);
    // With a Documents folder in home, the proposed name must lie there; without one, it lies in
    // home itself.
    const QString documents = QDir::home().filePath("Documents");
    if (hasDocuments)
        QVERIFY(QDir().mkpath(documents));
    else
        QDir(documents).removeRecursively();
    fillRows(3);
    ReportTableSource source(*gConn, "tblReportTemp");
    ReportDocument report(testLayout(360), source);
    QVERIFY(report.Paginate());
    ReportPreview preview(report);
    BoxRecorder boxes;
    QString proposed;
    // The handler keeps the dialog's proposed name and returns it unchanged, as pressing Save
    // would. It is reset right after so that it answers no later dialog.
    Boxes::SetFileHandler(
        [&](const Boxes::FileDialog& dialog) { return proposed = dialog.fileName; });
    const bool saved = preview.SaveAsPdf();
    Boxes::SetFileHandler({});
    QVERIFY2(saved, qPrintable(boxes.texts().join('\n')));
    QCOMPARE(QFileInfo(proposed).absolutePath(), hasDocuments ? documents : QDir::homePath());
    QVERIFY(PdfText(proposed).contains("End Of Report"));
    QVERIFY(boxes.boxes.isEmpty());
}

void tst_reportengine::linesDrawnAsDrawTextDraws_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("align");
    QTest::addColumn<bool>("clip");
    QTest::addColumn<bool>("rightToLeft");
    // Widths are in twips and align is a Qt alignment. clip false stands for a label, which draws
    // past its box, and rightToLeft sets the painter's layout direction.
    const QString longText = QStringLiteral("Site 3 - Building 2 - North Wing");
    const int left = Qt::AlignLeft;
    const int right = Qt::AlignRight;
    const int centre = Qt::AlignHCenter;
    QTest::newRow("fits, left") << "Gate 3" << 2000 << left << true << false;
    QTest::newRow("fits, right") << "Gate 3" << 2000 << right << true << false;
    QTest::newRow("fits, centred") << "Gate 3" << 2000 << centre << true << false;
    QTest::newRow("field cut, left") << longText << 900 << left << true << false;
    QTest::newRow("field cut, right") << longText << 900 << right << true << false;
    QTest::newRow("field cut, centred") << longText << 900 << centre << true << false;
    QTest::newRow("label runs out, right")
        << "Page 12345 / 12345" << 400 << right << false << false;
    QTest::newRow("label runs out, centred") << longText << 900 << centre << false << false;
    // Their last letter reaches past its advance: placed by the one, cut by the other.
    QTest::newRow("ink past the advance, right") << "Staff" << 2000 << right << true << false;
    QTest::newRow("ink past the advance, centred") << "GATE T" << 2000 << centre << true << false;
    QTest::newRow("trailing spaces, right") << "Total   " << 2000 << right << true << false;
    QTest::newRow("leading spaces, centred") << "   Total" << 2000 << centre << true << false;
    QTest::newRow("empty line") << "" << 2000 << right << true << false;
    QTest::newRow("spaces only") << "   " << 2000 << right << true << false;
    QTest::newRow("tab and ampersand") << "Smith & Sons\tLtd" << 3000 << left << true << false;
    QTest::newRow("accents") << "Gate 3 – Überwachung" << 3000 << right << true << false;
    // U+0301 is a combining acute accent, placed on the e before it.
    QTest::newRow("combining mark") << "Cafe\u0301 Noir" << 3000 << centre << true << false;
    QTest::newRow("no ligatures") << "Office Staff" << 3000 << left << true << false;
    QTest::newRow("right-to-left text") << "שלום עולם 12" << 1000 << right << true << false;
    // U+2028 is a line separator. Both field and label must print it as drawText does with
    // TextSingleLine.
    QTest::newRow("two lines, field") << "one\u2028two" << 2000 << left << true << false;
    QTest::newRow("two lines, label") << "one\u2028two" << 2000 << left << false << false;
    // U+009C separates length variants of a text, and drawText chooses among them by the width
    // available.
    QTest::newRow("length variants") << "Long text\u009cShort" << 900 << left << true << false;
    QTest::newRow("right-to-left painter") << "Gate 3" << 2000 << left << true << true;
    QTest::newRow("right-to-left painter, cut") << longText << 900 << right << true << true;
    QTest::newRow("right-to-left painter, trailing spaces")
        << "Total   " << 2000 << left << true << true;
    // Alignments the report never passes: drawn as drawText draws them all the same.
    QTest::newRow("right-to-left text, no horizontal flag")
        << "שלום עולם 12" << 1000 << 0 << true << false;
    QTest::newRow("right-to-left painter, no horizontal flag")
        << "Gate 3" << 2000 << 0 << true << true;
    QTest::newRow("right-to-left painter, absolute left")
        << "Gate 3" << 2000 << (left | Qt::AlignAbsolute) << true << true;
    QTest::newRow("right-to-left painter, absolute right, cut")
        << longText << 900 << (right | Qt::AlignAbsolute) << true << true;
}

// The cache draws what drawText draws, on the preview's image and into the PDF's stream, both
// when it lays the line out and when it draws it from what it kept.
void tst_reportengine::linesDrawnAsDrawTextDraws() {
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, align);
    QFETCH(bool, clip);
    QFETCH(bool, rightToLeft);
    const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    // As high as the font's line, as every line of a report.
    const QRectF box(2000, 100, width, QFontMetricsF(reportTextFont()).lineSpacing());
    const DrawLine plain = [&](QPainter& painter, const QRectF& at) {
        painter.setFont(reportTextFont());
        // Labels add TextDontClip, so only fields are cut at their box.
        painter.drawText(
            at, align | Qt::AlignTop | Qt::TextSingleLine | (clip ? 0 : int(Qt::TextDontClip)),
            text);
    };
    TextLineCache cache;
    const DrawLine cached = [&](QPainter& painter, const QRectF& at) {
        painter.setFont(reportTextFont());
        cache.Draw(painter, at, align, clip, text);
    };
    // Of the two cached draws, the first fills the cache and the second reuses it. The PDF check
    // compares whole byte streams, so the drawing commands must match too, not only the look.
    const QImage expected = drawnOnImage(plain, box, 96, direction);
    QCOMPARE(drawnOnImage(cached, box, 96, direction), expected);
    QCOMPARE(drawnOnImage(cached, box, 96, direction), expected);
    const QByteArray pdf = drawnInPdf(plain, box, direction);
    QCOMPARE(drawnInPdf(cached, box, direction), pdf);
    QCOMPARE(drawnInPdf(cached, box, direction), pdf);
}

// One cache serves every font and device of a report: a line laid out for one never stands in
// for another, and an equal font made anew finds the lines laid out for it. Full, it starts
// afresh rather than grow.
void tst_reportengine::oneCacheForFontsAndDevices() {
    // Each call makes the font anew.
    const std::function<QFont()> fonts[] = {
        [] { return reportTextFont(); }, [] { return reportTextFont(true); },
        [] {
            // A point size turns into different pixels at 96 and 192 dpi, unlike the others' pixel
            // size. The cache must therefore keep the two devices apart.
            QFont large(QStringLiteral("DejaVu Sans"));
            large.setPointSize(10); // its pixels follow the device
            return large;
        },
        [] {
            QFont spaced = reportTextFont(); // the family, size and weight alike
            // This font differs from the plain one only in letter spacing, so a cache that ignored
            // spacing would reuse the wrong lines.
            spaced.setLetterSpacing(QFont::PercentageSpacing, 150);
            return spaced;
        }};
    const QRectF box(2000, 100, 3000, 300);
    TextLineCache cache;
    // With a cache the line goes through Draw; without one it goes through plain drawText, which
    // is the reference.
    auto drawnBy = [&](TextLineCache* from, const QFont& font, const QString& text, int dpi) {
        return drawnOnImage(
            [&](QPainter& painter, const QRectF& at) {
                painter.setFont(font);
                if (from)
                    from->Draw(painter, at, Qt::AlignLeft, true, text);
                else
                    painter.drawText(at, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
            },
            box, dpi);
    };
    const QStringList texts = {"Gate 3", "Site 1"};
    const int dpis[] = {96, 192};
    // The second round draws every line from the cache.
    for (int round = 0; round < 2; ++round) {
        for (const QString& text : texts)
            for (const auto& font : fonts)
                for (int dpi : dpis)
                    QCOMPARE(drawnBy(&cache, font(), text, dpi),
                             drawnBy(nullptr, font(), text, dpi));
        // Two texts, four fonts and two resolutions make 16 entries after round one. Still 16
        // after round two means every line was found again rather than added.
        QCOMPARE(cache.Size(), int(texts.size() * std::size(fonts) * std::size(dpis)));
    }

    // With room for three, five different texts pass through. Each must still draw as drawText
    // does, and the size must never pass 3.
    TextLineCache small(3);
    for (const QString text : {"Gate 1", "Gate 2", "Gate 3", "Gate 4", "Gate 5"}) {
        QCOMPARE(drawnBy(&small, reportTextFont(), text, 96),
                 drawnBy(nullptr, reportTextFont(), text, 96));
        QVERIFY(small.Size() <= 3);
    }
}

TREVANO_TEST_MAIN(tst_reportengine)
#include "tst_reportengine.moc"
