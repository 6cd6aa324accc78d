#pragma once

#include "ui/controls/KRVItemCell.h"

// Buttons with the hover border of the pop-ups: the same look and tracking.
using KRVGradientButtonCell = KRVItemCell;
