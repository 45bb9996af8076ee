#include "HeldButtons.h"

#include <QEvent>
#include <QPushButton>
#include <utility>

namespace {

// Disabled as a disabled parent disables it: the button's own setEnabled state stays in
// WA_ForceDisabled, so that what its window sets meanwhile is what it shows afterwards.
void DisableKeepingOwnState(QPushButton* button) {
    const bool ownDisabled = button->testAttribute(Qt::WA_ForceDisabled);
    button->setEnabled(false);
    button->setAttribute(Qt::WA_ForceDisabled, ownDisabled);
}

} // namespace

HeldButtons::HeldButtons(QWidget& heldArea) : area(heldArea) {}

void HeldButtons::setHeld(bool hold) {
    if (!hold) {
        if (held)
            Release();
        return;
    }
    const bool starting = !held;
    held = true;
    QWidget* focus = area.window()->focusWidget();
    for (QPushButton* button : area.findChildren<QPushButton*>())
        Hold(button);
    if (starting && focus != area.window()->focusWidget()) {
        focusBefore = focus;
        focusAfter = area.window()->focusWidget();
    }
}

void HeldButtons::Hold(QPushButton* button) {
    // A dialog of the area's is a window of its own, with its own rule.
    if (button->window() != area.window() || buttons.contains(button))
        return;
    buttons.append(button);
    button->installEventFilter(this);
    if (button->isEnabled())
        DisableKeepingOwnState(button);
}

void HeldButtons::Release() {
    held = false;
    const QVector<QPointer<QPushButton>> released = std::exchange(buttons, {});
    for (const QPointer<QPushButton>& button : released) {
        if (!button)
            continue;
        button->removeEventFilter(this);
        if (!button->testAttribute(Qt::WA_ForceDisabled))
            button->setEnabled(true); // stays disabled under a disabled parent
    }
    // The focus goes back only where nothing else took it meanwhile.
    QWidget* window = area.window();
    if (focusBefore && focusBefore->isEnabled() && focusBefore->window() == window &&
        window->focusWidget() == focusAfter)
        focusBefore->setFocus(Qt::OtherFocusReason);
    focusBefore = nullptr;
    focusAfter = nullptr;
}

bool HeldButtons::eventFilter(QObject* watched, QEvent* event) {
    // Enabled while held (by its window or a parent enabled again): it is held again at once.
    if (held && event->type() == QEvent::EnabledChange)
        if (auto* button = qobject_cast<QPushButton*>(watched); button && button->isEnabled())
            DisableKeepingOwnState(button);
    return QObject::eventFilter(watched, event);
}
