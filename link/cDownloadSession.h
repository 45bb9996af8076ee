#pragma once

#include "cLinkTimings.h"
#include "mDownload.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class cLinkLine;

// One download from the reader, without a window: waits until the line is quiet, sends the
// download request once, collects the data packets and, once they make the whole log the
// first one announces, by its mode decodes the touches, reports the reader ID or the firmware.
// The Status window shows what it signals and ends it; a test drives it over a line of its own.
class cDownloadSession : public QObject {
    Q_OBJECT
public:
    // `lastDownloads` outlives the session: what it brought is weighed against the next one.
    cDownloadSession(cLinkLine& line, const cLinkTimings& timings, cLastDownloads& lastDownloads,
                     QObject* parent = nullptr);
    ~cDownloadSession() override;

    bool OK() const { return ok; }
    QString PipeID() const { return pipeId; }
    const colRawButtons& Buttons() const { return buttons; }
    bool GetIDMode() const { return idMode; }
    void setGetIDMode(bool value) { idMode = value; }
    void setFirmwareVersion(bool value) { firmwareMode = value; }
    QString tFirmware() const { return firmware; }
    // Set once the session has failed, succeeded or been stopped.
    bool Finished() const { return finished; }

    // Starts tmrStart; everything else follows from the timers and the line.
    void Start();
    // The window went (Cancel, closed): nothing more is done or taken, the gate closes.
    void Stop();
    // The line failed: nothing more can arrive on it.
    void LineLost();

signals:
    // The stage text of the window.
    void message(const QString& text);
    // The notice to leave the reader in the dock: shown before the request, hidden again on a
    // failure. After a success the reader stays until its window has closed.
    void warningShown(bool shown);
    void readerId(const QString& pipeId);
    // The progress bar runs from 0 to `maximum`, now at 0.
    void progressRange(int maximum);
    void progress(int value);
    void progressText(const QString& text);
    // The end of the session; OK() tells which. A failure's text is for the user.
    void failed(const QString& text);
    void succeeded();

private:
    enum class Phase { Starting, WaitingForQuiet, Receiving, CheckingEnd, Finished };
    // What one frame taken from the line means for the run.
    enum class PacketResult {
        GoOn,             // a packet before the last, or a frame that is no packet of the log
        Complete,         // the last packet the record count announces
        DownloadError,    // the first packet's record count says the reader failed
        DownloadError002, // the reader's status reply: the download failed
        NoReader,         // the reader's status reply: no reader in the dock
    };

    void tmrStart_Timer();
    void tmrGetPackets_Timer();
    void tmrLine_Timer();
    void SendRequest();
    // Takes every frame waiting; false when the run ended with one of them.
    bool TakePackets();
    PacketResult ProcessPacket(const QByteArray& frame);
    void Complete();
    // False when the touches could not be decoded; `unreadable` then says why the database
    // could not name their buttons, where that was the cause.
    bool ProcessData(QString& unreadable);
    // Ends the run once: false when it had already ended.
    bool End();
    void Fail(const QString& text);
    void Succeed();
    void stopTimers();
    void setProgress(int value);

    cLinkLine& line;
    const cLinkTimings timings;
    cLastDownloads& lastDownloads;
    bool ok = false;
    bool idMode = false;
    bool firmwareMode = false;
    QString pipeId;
    QString firmware;
    colRawButtons buttons;
    colPackets packets;
    int packetsReceived = 0;
    int expectedPackets = 0;
    int recordCount = 0;
    int droppedAtStart = 0;
    int progressMaximum = 1;
    bool finished = false;
    bool sayingBusy = false;
    Phase phase = Phase::Starting;
    QElapsedTimer waitingSince;

    QTimer tmrStart;
    QTimer tmrGetPackets;
    QTimer tmrTimeout;
    QTimer tmrLine; // the quiet line before the request and after the last packet
};
