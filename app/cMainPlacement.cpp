/*
 * Saves and restores the main window's position, size and maximized state as twips in the
 * settings, and fits a restored frame onto the screens present now. Restore reads the settings,
 * lists the screens with the primary one first, and lets Placed choose the frame. It keeps the
 * frame size it applied for Shown, which runs once after the first show and shrinks the inner size
 * by the decoration so the outer frame matches what was saved. Save writes the frame back when the
 * window closes, and Placed and MinimumSize need no instance.
 */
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
    // A NaN or infinite setting falls back to the key's default. A huge value such as 1e12 twips
    // is clamped to QWIDGETSIZE_MAX pixels before the int conversion, which could not hold it
    // otherwise.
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
        // A maximized window gets the default size first, so it has an ordinary size to return to
        // when un-maximized. The saved left, top, width and height are not read on this path.
        window.resize(TwipsToPixels(kDefaultWidthTwips), TwipsToPixels(kDefaultHeightTwips));
        window.setWindowState(Qt::WindowMaximized);
        return;
    }
    // Clears any state set earlier so the geometry below applies to the normal window.
    window.setWindowState(Qt::WindowNoState);
    const int left = savedPixels(SettingKeys::MainLeft);
    const int top = savedPixels(SettingKeys::MainTop);
    const int width = savedPixels(SettingKeys::MainWidth);
    const int height = savedPixels(SettingKeys::MainHeight);
    QVector<cPlacementScreen> screens;
    // The primary screen goes first because Placed falls back to the first entry when the saved
    // frame lies on no screen.
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        screens.append({primary->geometry(), primary->availableGeometry()});
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            screens.append({screen->geometry(), screen->availableGeometry()});
    // The caller must set the window's minimum beforehand; Placed never makes the frame smaller
    // than it.
    const QRect frame = Placed(QRect(left, top, width, height), screens, window.minimumSize());
    window.move(frame.topLeft());
    window.resize(frame.size());
    // Remembered for Shown, which adjusts only while the window still has exactly this size.
    savedFrameSize = frame.size();
}

QRect cMainPlacement::Placed(const QRect& saved, const QVector<cPlacementScreen>& screens,
                             const QSize& minimum) {
    QRect frame(saved.topLeft(), saved.size().expandedTo(minimum));
    const auto screenAt = [&screens](const QPoint& point) -> const cPlacementScreen* {
        for (const cPlacementScreen& screen : screens)
            if (screen.geometry.contains(point))
                return &screen;
        return nullptr;
    };
    // Example: one screen has geometry 0,0 1920x1080 and available area 0,0 1920x1040. A saved
    // frame at 1800,900 sized 800x600 has its centre at 2200,1200, off the screen, but its top
    // left is on it. The size stays 800x600, left becomes max(0, min(1800, 1120)) = 1120 and top
    // becomes max(0, min(900, 440)) = 440.
    const cPlacementScreen* screen = screenAt(frame.center());
    if (!screen)
        screen = screenAt(frame.topLeft());
    if (!screen) {
        // With no screens at all, the frame comes back unmoved and only grown to the minimum.
        if (screens.isEmpty())
            return frame;
        screen = &screens.first();
        // A frame on no screen is put at the top left of the first screen's available area before
        // it is sized.
        frame.moveTopLeft(screen->available.topLeft());
    }
    // No larger than the screen (a settings file may say anything), and still never smaller
    // than the least size.
    const QRect area = screen->available;
    frame.setSize(frame.size().boundedTo(area.size()).expandedTo(minimum));
    // A frame saved near the screen's far corner, or above or left of it, would open with its
    // title bar or most of it out of reach.
    frame.moveTo(qMax(area.left(), qMin(frame.left(), area.left() + area.width() - frame.width())),
                 qMax(area.top(), qMin(frame.top(), area.top() + area.height() - frame.height())));
    return frame;
}

void cMainPlacement::Shown(QWidget& window) {
    if (adjusted)
        return;
    // Set before the timer is armed, so later show events, such as the one after a minimize, never
    // adjust again.
    adjusted = true;
    QWidget* w = &window;
    const QSize saved = savedFrameSize;
    // Deferred to the event loop so the frame decoration is known for the shown window. With w as
    // the timer's context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, w, [w, saved] {
        // A window that was maximized meanwhile, or sized by the system to something other than
        // what Restore set, is left alone.
        if (w->windowState() != Qt::WindowNoState || w->size() != saved)
            return;
        // Example: a saved frame of 1000x700 shows as frameGeometry 1016x739 around an inner
        // 1000x700. That gives a decoration of 16x39, so the inner size becomes 984x661 and the
        // outer frame measures 1000x700 again.
        const QSize decoration = w->frameGeometry().size() - w->size();
        if (decoration.width() > 0 || decoration.height() > 0)
            w->resize(saved - decoration);
    });
}

void cMainPlacement::Save(const QWidget& window) {
    try {
        if (window.isMaximized()) {
            // Restore does not read these four values while Maximized stays true.
            Settings::SaveSetting(SettingKeys::MainLeft, QStringLiteral("0"));
            Settings::SaveSetting(SettingKeys::MainTop, QStringLiteral("0"));
            Settings::SaveInt(SettingKeys::MainWidth, kDefaultWidthTwips);
            Settings::SaveInt(SettingKeys::MainHeight, kDefaultHeightTwips);
            Settings::SaveBool(SettingKeys::Maximized, true);
        } else if (window.isMinimized()) {
            // Only the flag is cleared; the last normal frame written earlier stays in the
            // settings.
            Settings::SaveBool(SettingKeys::Maximized, false);
        } else {
            const QRect frame = window.frameGeometry();
            // Widened to qint64 before multiplying, so a large coordinate times kTwipsPerPixel
            // cannot overflow int. frameGeometry includes the decoration, matching what Restore
            // and Shown treat as the saved size.
            Settings::SaveInt(SettingKeys::MainLeft, qint64(frame.left()) * kTwipsPerPixel);
            Settings::SaveInt(SettingKeys::MainTop, qint64(frame.top()) * kTwipsPerPixel);
            Settings::SaveInt(SettingKeys::MainWidth, qint64(frame.width()) * kTwipsPerPixel);
            Settings::SaveInt(SettingKeys::MainHeight, qint64(frame.height()) * kTwipsPerPixel);
            Settings::SaveBool(SettingKeys::Maximized, false);
        }
    } catch (const AppError& e) {
        // A settings error is reported and not rethrown, so the caller's close goes on.
        HandleError(QStringLiteral("MDIForm_Unload of Form frmMain"), e, false);
    }
}
