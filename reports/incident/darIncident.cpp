#include "darIncident.h"

darIncident::darIncident() {
    width = 8702;
    // The first box as wide as the longest translation of "Print Date:" needs, with a gap
    // before the date.
    ReportSection& header = AddPageHeader(2565, {{0, 0, 960, 213},
                                                 {1005, 15, 1440, 210},
                                                 {2835, 0, 2835, 213},
                                                 {6495, 0, 630, 210},
                                                 {7200, 15, 315, 210},
                                                 {7605, 0, 210, 210},
                                                 {7937, 0, 570, 210},
                                                 {120, 1335, 8415, 600}});
    AddRange(header, {{900, 2115, 870, 225},
                      {2040, 2115, 1830, 225},
                      {4920, 2115, 855, 225},
                      {5940, 2115, 1830, 225}});
    AddHeaderRule(header, 2505);

    // Names and headings wrap instead of being cut at the field's side; their boxes are one
    // 7-point line tall, so a wrapped row keeps its gap to the next row and to the closing rule.
    ReportSection& detail = AddDetail(240);
    detail
        .AddField(QStringLiteral("txtEvent"), QStringLiteral("Field0"), {0, 0, 8610, 165},
                  ReportAlign::Left, true)
        .font = ReportFont::Bold();
    detail.AddField(QStringLiteral("Text1"), QStringLiteral("Field1"), {1440, 0, 1440, 240});
    detail.AddField(QStringLiteral("Text3"), QStringLiteral("Field2"), {2895, 0, 5745, 165},
                    ReportAlign::Left, true);

    AddFooters();
}

void darIncident::SetReportParam(const QString& PrintDate, const QString& ReportTitle,
                                 const QString& StartDate, const QString& EndDate,
                                 const QString& CompanyInfo) {
    SetFrameParam(PrintDate, ReportTitle, StartDate, EndDate, CompanyInfo);
}

void darIncident::SetText(const QString& MyPrintDate, const QString& MyPageHeader,
                          const QString& MyPageNumber, const QString& TitleFrom,
                          const QString& TitleTo, const QString& EndOfReport) {
    SetFrameText(MyPrintDate, MyPageHeader, MyPageNumber, TitleFrom, TitleTo, EndOfReport);
}
