#pragma once

#include <QElapsedTimer>

// How often long work tells how far it is and lets the windows paint: often enough that the
// program looks alive, seldom enough that telling does not slow the work.
class ProgressThrottle {
public:
    static constexpr qint64 kIntervalMs = 50;

    // Whether the interval has passed since the last Restart; before the first one it has.
    bool Due() const { return !since.isValid() || since.elapsed() >= kIntervalMs; }
    // The interval counts from now.
    void Restart() { since.start(); }

private:
    QElapsedTimer since;
};
