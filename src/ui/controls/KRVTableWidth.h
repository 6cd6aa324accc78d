#pragma once

class QTableView;

// Gives each column of the table the width of its widest entry or title, and the table the
// width of its columns with its row heads, frame and scroll bar, so that nothing shows cut
// off; a window laid out around the table grows to match. Called again after the entries
// change. A stretching column keeps stretching over what room is left.
void KRVWidenTableToContents(QTableView& table);
