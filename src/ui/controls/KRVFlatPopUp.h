#pragma once

class QComboBox;
class QPainter;

// A pop-up as a cell shows it over a look of its own: its title and arrow, in the button's text
// colour, without the bezel the style draws whatever the frame setting. It is drawn here rather
// than through a style sheet: a sheet on the pop-up reaches the list it opens too, whose current
// entry then reads white on light grey.
void KRVDrawFlatPopUp(QPainter& painter, const QComboBox& popUp);
