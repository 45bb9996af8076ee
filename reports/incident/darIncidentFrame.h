#pragma once

#include "ReportLayout.h"

// What the two incident reports' layouts share: their sections and the names in them, the
// page header's first line, the company lines and the title, the range, the header's closing
// rule and the report footer. Only the boxes of the header differ between them.
class darIncidentFrame : public ReportLayout {
protected:
    // The boxes of the page header down to the title.
    struct HeaderBoxes {
        QRect printDateCaption; // "Print Date:"
        QRect printDate;
        QRect productTitle;
        QRect pageCaption; // "Page"
        QRect page;
        QRect slash;
        QRect pages;
        QRect reportTitle;
    };
    struct RangeBoxes {
        QRect fromCaption;
        QRect from;
        QRect toCaption;
        QRect to;
    };

    // The report header and the page header with its controls down to the title; the rest of
    // the page header follows in the order it is printed.
    ReportSection& AddPageHeader(int height, const HeaderBoxes& boxes);
    void AddRange(ReportSection& header, const RangeBoxes& boxes);
    void AddHeaderRule(ReportSection& header, int top);
    ReportSection& AddDetail(int height);
    // Last, once the detail's fields are there: the footers, and the normal text at 7 points.
    void AddFooters();

    void SetFrameParam(const QString& PrintDate, const QString& ReportTitle,
                       const QString& StartDate, const QString& EndDate,
                       const QString& CompanyInfo);
    void SetFrameText(const QString& MyPrintDate, const QString& MyPageHeader,
                      const QString& MyPageNumber, const QString& TitleFrom, const QString& TitleTo,
                      const QString& EndOfReport);
    // The page header's name, for the captions of a report's own labels.
    static const QString& Header();
};
