#pragma once

#include "cDownloadSession.h"

#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class cSerialLink;

// The "Status" window of a download: shows what its download session does (the request, the
// packets, the decoding) at the serial link's timings, and ends it with Cancel.
class frmDownload : public QDialog {
    Q_OBJECT
public:
    explicit frmDownload(cSerialLink& link, QWidget* parent = nullptr);
    // Over any line, at the given timings.
    frmDownload(cLinkLine& line, const cLinkTimings& timings, cLastDownloads& lastDownloads,
                QWidget* parent = nullptr);

    bool OK() const { return session.OK(); }
    QString PipeID() const { return session.PipeID(); }
    const colRawButtons& Buttons() const { return session.Buttons(); }
    bool GetIDMode() const { return session.GetIDMode(); }
    void setGetIDMode(bool value) { session.setGetIDMode(value); }
    void setFirmwareVersion(bool value) { session.setFirmwareVersion(value); }
    QString tFirmware() const { return session.tFirmware(); }
    // Run once the download succeeded, before the window closes: the window and its notice
    // stay up, and nothing cancels them, until these steps are over.
    void setLastSteps(std::function<void()> steps) { lastSteps = std::move(steps); }

public slots:
    void reject() override;

protected:
    void done(int result) override;

private:
    void Fail(const QString& text);
    void Succeed();

    cDownloadSession session;
    std::function<void()> lastSteps;
    bool inLastSteps = false;
    QLabel* lblMsgs;
    QLabel* lblStatic;
    QLabel* lblPipeID;
    QLabel* lblWarning;
    QProgressBar* prgOnline;
    QLabel* lblProgress;
    QPushButton* cmdCancel;
};
