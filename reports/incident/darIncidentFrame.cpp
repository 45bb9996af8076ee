/*
 * Builds the sections that the incident report layouts share and fills their labels by section and
 * control name. A layout calls AddPageHeader first, which also adds an empty report header, and
 * adds its own labels to the page header it returns. It then calls AddRange and AddHeaderRule,
 * fills the detail from AddDetail, and calls AddFooters last, because that step shrinks the text
 * of every control already added. SetFrameParam takes the data values and SetFrameText the
 * translated captions; both find each label through the section names below.
 */
#include "darIncidentFrame.h"

#include "LayoutFonts.h"

namespace {
// SetFrameParam, SetFrameText and the ShrinkNormalText call in AddFooters all find their sections
// by these names, so the names given to AddSection must match them.
const QString kHeader = QStringLiteral("Section2");
const QString kDetail = QStringLiteral("Section1");
const QString kFooter = QStringLiteral("Section5");
} // namespace

ReportSection& darIncidentFrame::AddPageHeader(int height, const HeaderBoxes& boxes) {
    // The report header holds no controls and has a height of 0.
    AddSection(ReportSection::ReportHeader, QStringLiteral("Section4"), 0);

    ReportSection& header = AddSection(ReportSection::PageHeader, kHeader, height);
    header.AddLabel(QStringLiteral("Label10"), boxes.printDateCaption);
    header.AddLabel(QStringLiteral("lblReportDate"), boxes.printDate);
    header.AddLabel(QStringLiteral("Label19"), boxes.productTitle, ReportAlign::Center);
    header.AddLabel(QStringLiteral("Label8"), boxes.pageCaption, ReportAlign::Right);
    // Label7, Label6 and Label5 keep the fixed texts given here; neither setter overwrites them,
    // and only the caption Label8 in front of them gets text from SetFrameText.
    header.AddLabel(QStringLiteral("Label7"), boxes.page, ReportAlign::Right, false,
                    QStringLiteral("%p"));
    header.AddLabel(QStringLiteral("Label6"), boxes.slash, ReportAlign::Center, false,
                    QStringLiteral("/"));
    header.AddLabel(QStringLiteral("Label5"), boxes.pages, ReportAlign::Left, false,
                    QStringLiteral("%P"));
    // Four company lines need more than the box: it grows rather than drop the last line.
    header.AddLabel(QStringLiteral("lblCompanyInfo"), {570, 390, 7365, 615}, ReportAlign::Center,
                    true);
    // The title box comes from the layout and may wrap, like the company lines whose box is the
    // same for every layout; the header is returned so that a layout can add its own labels below
    // the title.
    header.AddLabel(QStringLiteral("lblReportTitle"), boxes.reportTitle, ReportAlign::Center, true)
        .font = ReportFont::Title();
    return header;
}

void darIncidentFrame::AddRange(ReportSection& header, const RangeBoxes& boxes) {
    // Only the two captions are bold; the two dates beside them, Label17 and Label18, get their
    // text from SetFrameParam.
    header.AddLabel(QStringLiteral("lblFrom"), boxes.fromCaption).font = ReportFont::Bold();
    header.AddLabel(QStringLiteral("Label17"), boxes.from);
    header.AddLabel(QStringLiteral("lblTo"), boxes.toCaption).font = ReportFont::Bold();
    header.AddLabel(QStringLiteral("Label18"), boxes.to);
}

void darIncidentFrame::AddHeaderRule(ReportSection& header, int top) {
    // The rule spans the same width in every layout; only its height in the header changes.
    header.AddLine(QStringLiteral("Line1"), 30, top, 8625);
}

ReportSection& darIncidentFrame::AddDetail(int height) {
    return AddSection(ReportSection::Detail, kDetail, height);
}

// The page footer is empty with a height of 0; the report footer holds a rule on its first line
// and the centred end-of-report text. The shrink step runs over the header, detail and report
// footer as they stand at this call, so any control added afterwards keeps its own size.
void darIncidentFrame::AddFooters() {
    AddSection(ReportSection::PageFooter, QStringLiteral("Section3"), 0);
    ReportSection& footer = AddSection(ReportSection::ReportFooter, kFooter, 573);
    footer.AddLine(QStringLiteral("Line2"), 0, 0, 8640);
    footer.AddLabel(QStringLiteral("Label9"), {3168, 288, 2880, 285}, ReportAlign::Center);
    // The boxes are drawn small: at 7 points every caption and date stays inside its box.
    ShrinkNormalText(*this, {kHeader, kDetail, kFooter}, 7);
}

// The data values: the print date, the title, the company lines and the two ends of the range.
void darIncidentFrame::SetFrameParam(const QString& PrintDate, const QString& ReportTitle,
                                     const QString& StartDate, const QString& EndDate,
                                     const QString& CompanyInfo) {
    SetCaption(kHeader, QStringLiteral("lblReportDate"), PrintDate);
    SetCaption(kHeader, QStringLiteral("lblReportTitle"), ReportTitle);
    SetCaption(kHeader, QStringLiteral("lblCompanyInfo"), CompanyInfo);
    SetCaption(kHeader, QStringLiteral("Label17"), StartDate);
    SetCaption(kHeader, QStringLiteral("Label18"), EndDate);
    // Besides the title label, the title is also kept in caption.
    caption = ReportTitle;
}

// The translated captions of the shared labels; the end-of-report text goes to the report footer,
// and all the others go to the page header.
void darIncidentFrame::SetFrameText(const QString& MyPrintDate, const QString& MyPageHeader,
                                    const QString& MyPageNumber, const QString& TitleFrom,
                                    const QString& TitleTo, const QString& EndOfReport) {
    SetCaption(kHeader, QStringLiteral("Label10"), MyPrintDate);
    SetCaption(kHeader, QStringLiteral("Label19"), MyPageHeader);
    SetCaption(kHeader, QStringLiteral("Label8"), MyPageNumber);
    SetCaption(kHeader, QStringLiteral("lblFrom"), TitleFrom);
    SetCaption(kHeader, QStringLiteral("lblTo"), TitleTo);
    SetCaption(kFooter, QStringLiteral("Label9"), EndOfReport);
}

// Lets a derived layout fill its own page-header labels through the same SetCaption call.
const QString& darIncidentFrame::Header() {
    return kHeader;
}
