/*
 * Builds the download Status window and binds it to a cDownloadSession. The session's signals
 * drive the message text, the reader ID, the warning notice, and the progress bar with its text,
 * and they end the window through Fail or Succeed. The link constructor forwards to the line
 * constructor with the link's own timings and last downloads, then adds the queued portLost hook.
 * Every way the dialog ends passes through done, which stops the session. While the last steps
 * run, reject does nothing, so neither Cancel nor a failure can close the window.
 */
#include "frmDownload.h"

#include "BusyPointer.h"
#include "cSerialLink.h"
#include "mGlobals.h"
#include "mQuietLine.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Forwards to the general constructor, which builds the window and starts the session; only after
// that is the link's portLost tied to the session.
frmDownload::frmDownload(cSerialLink& link, QWidget* parent)
    : frmDownload(link, link.Timings(), link.LastDownloads(), parent) {
    // Queued, so that the box opens outside the port's own error report.
    connect(&link, &cSerialLink::portLost, &session, &cDownloadSession::LineLost,
            Qt::QueuedConnection);
}

frmDownload::frmDownload(cLinkLine& line, const cLinkTimings& timings,
                         cLastDownloads& lastDownloads, QWidget* parent)
    : QDialog(parent), session(line, timings, lastDownloads) {
    setObjectName(QStringLiteral("frmDownload"));
    setWindowTitle(Translate(QStringLiteral("Status")));
    auto* layout = new QGridLayout(this);
    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(QPixmap(QStringLiteral(":/pictures/download.png")));
    lblMsgs = new QLabel(this);
    lblMsgs->setObjectName(QStringLiteral("lblMsgs"));
    lblMsgs->setMinimumWidth(320);
    lblStatic = new QLabel(Translate(QStringLiteral("Reader ID:")), this);
    lblStatic->setObjectName(QStringLiteral("lblStatic"));
    lblPipeID = new QLabel(this);
    lblPipeID->setObjectName(QStringLiteral("lblPipeID"));
    lblWarning = new QLabel(
        Translate(QStringLiteral("Do not remove the reader until download is complete.")), this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setStyleSheet(QStringLiteral("color: #a0281e; font-weight: bold;"));
    lblWarning->hide();
    prgOnline = new QProgressBar(this);
    prgOnline->setObjectName(QStringLiteral("prgOnline"));
    prgOnline->setTextVisible(false);
    // A range of 0 to 1 at value 0 shows an empty bar until the session's progressRange sets the
    // real maximum.
    prgOnline->setRange(0, 1);
    prgOnline->setValue(0);
    lblProgress = new QLabel(this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    cmdCancel = new QPushButton(Translate(QStringLiteral("Cancel")), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(image, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(lblMsgs, 0, 1, 1, 2);
    layout->addWidget(lblStatic, 1, 1);
    layout->addWidget(lblPipeID, 1, 2);
    layout->addWidget(lblWarning, 2, 1, 1, 2);
    layout->addWidget(prgOnline, 3, 0, 1, 2);
    layout->addWidget(lblProgress, 3, 2);
    layout->addWidget(cmdCancel, 4, 2, Qt::AlignRight);
    // Cancel goes through the reject override, so it is ignored while the last steps run.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(&session, &cDownloadSession::message, this, [this](const QString& text) {
        lblMsgs->setText(text);
        if (text == Translate(QLatin1String(LineBusyText())))
            adjustSize(); // the window was sized for the shorter text
    });
    connect(&session, &cDownloadSession::warningShown, lblWarning, &QWidget::setVisible);
    connect(&session, &cDownloadSession::readerId, lblPipeID, &QLabel::setText);
    // A new range also puts the bar back at 0, so each stage of the download starts from an empty
    // bar.
    connect(&session, &cDownloadSession::progressRange, this, [this](int maximum) {
        prgOnline->setRange(0, maximum);
        prgOnline->setValue(0);
    });
    connect(&session, &cDownloadSession::progress, prgOnline, &QProgressBar::setValue);
    connect(&session, &cDownloadSession::progressText, lblProgress, &QLabel::setText);
    connect(&session, &cDownloadSession::failed, this, &frmDownload::Fail);
    connect(&session, &cDownloadSession::succeeded, this, &frmDownload::Succeed);
    // Started last, so every signal above is already connected when the session first reports.
    session.Start();
}

// accept, reject and Fail all end here, so the session is stopped whichever way the window closes.
void frmDownload::done(int result) {
    // Unload: nothing may arrive for this window any more.
    session.Stop();
    lblWarning->hide();
    QDialog::done(result);
}

// Beeps and shows the session's failure text in a warning box, then rejects; that reject is
// ignored if the last steps are running.
void frmDownload::Fail(const QString& text) {
    QApplication::beep();
    {
        // The normal pointer over the box, whoever shows the hourglass around this window.
        const BusyPointer normal(Qt::ArrowCursor);
        gTranslator->IvMessageBox(text, QString(), IvBox::Warning, IvBox::Ok, 0);
    }
    reject();
}

void frmDownload::reject() {
    // An erase broken off halfway would be reported as refused; the wait for a quiet line
    // offers a Cancel of its own.
    if (inLastSteps)
        return;
    QDialog::reject();
}

// Runs the last steps, if any were set, with Cancel disabled and reject blocked through
// inLastSteps; accept does not pass through reject, so the window then closes.
void frmDownload::Succeed() {
    QApplication::beep();
    if (lastSteps) {
        inLastSteps = true;
        cmdCancel->setEnabled(false);
        lastSteps();
        inLastSteps = false;
    }
    accept();
}
