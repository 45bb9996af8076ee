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
    bool QueryClose() override { return !busy; }
    // Neither acts while a link sequence runs or a modal dialog is up, whoever calls it.
    bool EraseRequest(bool bIgnoreConfirm);
    void DownloadReader();
    bool Busy() const { return busy; }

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
    bool busy = false;
    QPushButton* cmdOnline_0;
    QPushButton* cmdOnline_1;
    QTreeWidget* lvwDownload;
    QLabel* lblMsg;
    QLabel* lblRptDate;
};
