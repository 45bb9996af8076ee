/*
 * Builds the layout of the incident report that shows filters and one column per item: the shared
 * page header with wider boxes, three rows of event, reader and site filters on the left, the
 * range on the right, five bold column headings and the closing rule. Each detail line prints the
 * date, time, reader name, site, location and incident of one row. SetReportParam fills the shared
 * data values plus the three filter texts, and SetText fills the shared translated captions plus
 * the filter captions and column headings, all through the page header's name.
 */
#include "darIncidentOld.h"

namespace {

// The height of one label line in the header; boxes that may wrap use 165 instead, so that a
// wrapped value grows downwards from a single line.
constexpr int kLine = 225;

} // namespace

darIncidentOld::darIncidentOld() {
    // The page header is 3150 tall: the headings start at 2910 and are kLine tall, ending at 2910
    // + 225 = 3135, where the rule is drawn, just inside the section.
    width = 8655;
    // Each label reaches to the next control on its line.
    ReportSection& header = AddPageHeader(3150, {{0, 0, 960, kLine},
                                                 {1005, 15, 1800, 210},
                                                 {2835, 0, 3660, kLine},
                                                 {6495, 0, 660, kLine},
                                                 {7200, 15, 360, 210},
                                                 {7605, 0, 300, kLine},
                                                 {7937, 0, 700, kLine},
                                                 {1155, 1335, 6225, 600}});
    // The filter captions run to about 1200, where their values begin; a value box reaches at most
    // 1230 + 3700 = 4930, short of the range captions at 4980.
    header.AddLabel(QStringLiteral("lblEventFilter"), {30, 2085, 1170, kLine}).font =
        ReportFont::Bold();
    // The filters are one 7-point line tall, so a wrapped filter keeps the gap to the next.
    header.AddLabel(QStringLiteral("Label14"), {1230, 2070, 3700, 165}, ReportAlign::Left, true);
    header.AddLabel(QStringLiteral("lblReaderFilter"), {45, 2310, 1155, kLine}).font =
        ReportFont::Bold();
    header.AddLabel(QStringLiteral("Label15"), {1200, 2310, 3700, 165}, ReportAlign::Left, true);
    header.AddLabel(QStringLiteral("lblSiteFilter"), {45, 2565, 1155, kLine}).font =
        ReportFont::Bold();
    header.AddLabel(QStringLiteral("Label16"), {1200, 2565, 3700, 165}, ReportAlign::Left, true);
    // The range takes the right side: its captions start near 4980 and its dates run from 6015 to
    // 6015 + 2640 = 8655, the layout's full width.
    AddRange(header, {{4980, 2115, 1000, kLine},
                      {6015, 2115, 2640, kLine},
                      {4995, 2370, 1000, kLine},
                      {6015, 2370, 2640, kLine}});
    // Each heading on one line, over the left edge of its column.
    header.AddLabel(QStringLiteral("Label1"), {30, 2910, 1560, kLine}).font = ReportFont::Bold();
    // Each heading starts at the same left edge as its detail field: 1680 for the reader name,
    // 3600 for the site, 5565 for the location and 7515 for the incident.
    header.AddLabel(QStringLiteral("Label2"), {1680, 2910, 1900, kLine}).font = ReportFont::Bold();
    header.AddLabel(QStringLiteral("Label13"), {3600, 2910, 1900, kLine}).font = ReportFont::Bold();
    header.AddLabel(QStringLiteral("Label3"), {5565, 2910, 1800, kLine}).font = ReportFont::Bold();
    header.AddLabel(QStringLiteral("Label4"), {7515, 2910, 1140, kLine}).font = ReportFont::Bold();
    AddHeaderRule(header, 3135);

    // Names wrap instead of being cut at the column's side; their boxes are one 7-point line
    // tall, so a wrapped row keeps its gap to the next row and to the closing rule.
    ReportSection& detail = AddDetail(257);
    // The date and time come from two fields of the same row; the time is printed with the given
    // pattern as hours and minutes only.
    detail.AddField(QStringLiteral("Text1"), QStringLiteral("tDate"), {30, 0, 990, 240});
    detail.AddField(QStringLiteral("txtTime"), QStringLiteral("tTime"), {1005, 0, 705, 240},
                    ReportAlign::Left, false, QStringLiteral("HH:mm"));
    // The four text columns may wrap and are 165 tall inside a detail line of 257, so the first
    // line of every row keeps the same gap to the next row.
    detail.AddField(QStringLiteral("Text2"), QStringLiteral("tReaderName"), {1680, 0, 1785, 165},
                    ReportAlign::Left, true);
    detail.AddField(QStringLiteral("Text5"), QStringLiteral("tSite"), {3600, 0, 1800, 165},
                    ReportAlign::Left, true);
    detail.AddField(QStringLiteral("Text3"), QStringLiteral("tLocation"), {5565, 0, 1785, 165},
                    ReportAlign::Left, true);
    // The incident column ends at 7515 + 1140 = 8655, the layout's full width.
    detail.AddField(QStringLiteral("Text4"), QStringLiteral("tIncident"), {7515, 0, 1140, 165},
                    ReportAlign::Left, true);

    AddFooters();
}

// The three filter values go into the labels that wrap beside their captions.
void darIncidentOld::SetReportParam(const QString& PrintDate, const QString& ReportTitle,
                                    const QString& StartDate, const QString& EndDate,
                                    const QString& CompanyInfo, const QString& EventFilter,
                                    const QString& ReaderFilter, const QString& SiteFilter) {
    SetFrameParam(PrintDate, ReportTitle, StartDate, EndDate, CompanyInfo);
    SetCaption(Header(), QStringLiteral("Label14"), EventFilter);
    SetCaption(Header(), QStringLiteral("Label15"), ReaderFilter);
    SetCaption(Header(), QStringLiteral("Label16"), SiteFilter);
}

// The arguments map in order: the frame's captions, the three filter captions, then the column
// headings for date and time, reader name, site, location and incident.
void darIncidentOld::SetText(const QString& MyPrintDate, const QString& MyPageHeader,
                             const QString& MyPageNumber, const QString& FilterEvent,
                             const QString& FilterReader, const QString& FilterSite,
                             const QString& TitleFrom, const QString& TitleTo,
                             const QString& DateTime, const QString& ReaderName,
                             const QString& Site, const QString& Location, const QString& Incident,
                             const QString& EndOfReport) {
    SetFrameText(MyPrintDate, MyPageHeader, MyPageNumber, TitleFrom, TitleTo, EndOfReport);
    SetCaption(Header(), QStringLiteral("lblEventFilter"), FilterEvent);
    SetCaption(Header(), QStringLiteral("lblReaderFilter"), FilterReader);
    SetCaption(Header(), QStringLiteral("lblSiteFilter"), FilterSite);
    SetCaption(Header(), QStringLiteral("Label1"), DateTime);
    SetCaption(Header(), QStringLiteral("Label2"), ReaderName);
    SetCaption(Header(), QStringLiteral("Label13"), Site);
    SetCaption(Header(), QStringLiteral("Label3"), Location);
    SetCaption(Header(), QStringLiteral("Label4"), Incident);
}
