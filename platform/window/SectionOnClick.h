#pragma once

class QApplication;

// A click into the text of any date or time box of the application selects the section under
// the caret, as Tab and the arrow keys do. Qt leaves the caret in the section with nothing
// selected, and a digit that would overflow a full section ("00") is refused, so typed digits
// did nothing. A selection the user made (a drag, a double click) is left alone. A month shown
// by its name takes its number too.
void SelectSectionOnClick(QApplication& app);
