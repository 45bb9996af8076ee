#pragma once

#include "Page.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class colRawButtons;
class frmDownload;
class cLinkHost;
class cLinkLine;

// The download page: downloads the docked reader into the database, erases it and sets
// its clock.
class frmMdiDownload : public Page {
    Q_OBJECT
public:
    explicit frmMdiDownload(cLinkHost& host, QWidget* parent = nullptr);
    void Translate() override;
    // Stays open while a download, or any other sequence on the link, runs.
    bool QueryClose() override;
    // Neither acts while a link sequence runs or a modal dialog is up, whoever calls it.
    // bIgnoreConfirm leaves out the question and the notice "Reader Erased". No caller passes
    // true (a download erases through FinishDownload); the parameter stays as the design names it.
    bool EraseRequest(bool bIgnoreConfirm);
    void DownloadReader();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A sequence on the link or a modal dialog holds the window: the buttons do nothing.
    bool Held() const;
    // Store, pause, erase and clock on the downloaded `line`, under the Status window.
    void LastSteps(frmDownload& download, cLinkLine& line);
    void ShowTouches(const colRawButtons& touches);
    void SayLineLost();
    void SetupColumns();
    void SizeColumns();
    void setControlsEnabled(bool enabled);

    cLinkHost& host;
    QPushButton* cmdOnline_0;
    QPushButton* cmdOnline_1;
    QTreeWidget* lvwDownload;
    QLabel* lblMsg;
    QLabel* lblRptDate;
};
