#pragma once

#include <QRect>
#include <QSize>
#include <QVector>

class QWidget;

// A screen as the placement sees it: the whole of it says which screen a point is on, the part
// left to windows (without the desktop's panels) is where the window goes.
struct cPlacementScreen {
    QRect geometry;
    QRect available;
};

// Where the main window stands and how large its frame is, kept in the settings as twips
// ("Settings"/"MainLeft", "MainTop", "MainWidth", "MainHeight", "Maximized").
class cMainPlacement {
public:
    // Never smaller than 8000 x 6585 twips.
    static QSize MinimumSize();
    // Places the window as saved; a position left behind by a screen that is gone is brought
    // back onto the primary screen, and a size beyond the screen is cut to it.
    void Restore(QWidget& window);
    // Where a saved frame opens among the screens (the primary one first): on the screen its
    // centre, else its top left corner, is on, or else at the primary screen's top left corner;
    // no larger than that screen's available part nor smaller than `minimum`, and moved by as
    // little as it takes to lie wholly on that part.
    static QRect Placed(const QRect& saved, const QVector<cPlacementScreen>& screens,
                        const QSize& minimum);
    // Once, when the window first shows: the saved size is the frame's, so the decoration comes
    // off the inner size once it is known.
    void Shown(QWidget& window);
    // A maximized window saves the default size, a minimized one keeps what was saved before.
    static void Save(const QWidget& window);

private:
    QSize savedFrameSize;
    bool adjusted = false;
};
