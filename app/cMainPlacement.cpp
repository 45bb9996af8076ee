#include "cMainPlacement.h"

#include "Settings.h"
#include "Twips.h"
#include "mErrorHandler.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cmath>

namespace {

constexpr int kDefaultWidthTwips = 9615;
constexpr int kDefaultHeightTwips = 6690;
constexpr int kMinWidthTwips = 8000;
constexpr int kMinHeightTwips = 6585;

// The size the window first has is the one the settings give while they lack one.
static_assert(SettingKeys::MainWidth.DefaultNumber() == kDefaultWidthTwips &&
              SettingKeys::MainHeight.DefaultNumber() == kDefaultHeightTwips);

// A setting in twips as pixels, within what a window can measure: a number beyond an int
// would not convert, and what is no finite number counts as the default.
int savedPixels(const SettingKey& setting) {
    double twips = Settings::GetDouble(setting);
    if (!std::isfinite(twips))
        twips = double(setting.DefaultNumber());
    const double limit = QWIDGETSIZE_MAX;
    return int(qBound(-limit, std::round(twips / kTwipsPerPixel), limit));
}

} // namespace

QSize cMainPlacement::MinimumSize() {
    return {TwipsToPixels(kMinWidthTwips), TwipsToPixels(kMinHeightTwips)};
}

void cMainPlacement::Restore(QWidget& window) {
    if (Settings::GetBool(SettingKeys::Maximized)) {
        window.resize(TwipsToPixels(kDefaultWidthTwips), TwipsToPixels(kDefaultHeightTwips));
        window.setWindowState(Qt::WindowMaximized);
        return;
    }
    window.setWindowState(Qt::WindowNoState);
    const int left = savedPixels(SettingKeys::MainLeft);
    const int top = savedPixels(SettingKeys::MainTop);
    const int width = savedPixels(SettingKeys::MainWidth);
    const int height = savedPixels(SettingKeys::MainHeight);
    QRect frame(left, top, qMax(width, window.minimumWidth()),
                qMax(height, window.minimumHeight()));
    if (!QGuiApplication::screenAt(frame.center()) && !QGuiApplication::screenAt(frame.topLeft())) {
        if (QScreen* primary = QGuiApplication::primaryScreen())
            frame.moveTopLeft(primary->availableGeometry().topLeft());
    }
    // No larger than the screen it opens on (a settings file may say anything), and still
    // never smaller than the least size.
    QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        frame.setSize(frame.size()
                          .boundedTo(screen->availableGeometry().size())
                          .expandedTo(window.minimumSize()));
    window.move(frame.topLeft());
    window.resize(frame.size());
    savedFrameSize = frame.size();
}

void cMainPlacement::Shown(QWidget& window) {
    if (adjusted)
        return;
    adjusted = true;
    QWidget* w = &window;
    const QSize saved = savedFrameSize;
    QTimer::singleShot(0, w, [w, saved] {
        if (w->windowState() != Qt::WindowNoState || w->size() != saved)
            return;
        const QSize decoration = w->frameGeometry().size() - w->size();
        if (decoration.width() > 0 || decoration.height() > 0)
            w->resize(saved - decoration);
    });
}

void cMainPlacement::Save(const QWidget& window) {
    try {
        if (window.isMaximized()) {
            Settings::SaveSetting(SettingKeys::MainLeft, QStringLiteral("0"));
            Settings::SaveSetting(SettingKeys::MainTop, QStringLiteral("0"));
            Settings::SaveInt(SettingKeys::MainWidth, kDefaultWidthTwips);
            Settings::SaveInt(SettingKeys::MainHeight, kDefaultHeightTwips);
            Settings::SaveBool(SettingKeys::Maximized, true);
        } else if (window.isMinimized()) {
            Settings::SaveBool(SettingKeys::Maximized, false);
        } else {
            const QRect frame = window.frameGeometry();
            Settings::SaveInt(SettingKeys::MainLeft, qint64(frame.left()) * kTwipsPerPixel);
            Settings::SaveInt(SettingKeys::MainTop, qint64(frame.top()) * kTwipsPerPixel);
            Settings::SaveInt(SettingKeys::MainWidth, qint64(frame.width()) * kTwipsPerPixel);
            Settings::SaveInt(SettingKeys::MainHeight, qint64(frame.height()) * kTwipsPerPixel);
            Settings::SaveBool(SettingKeys::Maximized, false);
        }
    } catch (const AppError& e) {
        HandleError(QStringLiteral("MDIForm_Unload of Form frmMain"), e, false);
    }
}
