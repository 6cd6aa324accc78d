#pragma once

#include <stdexcept>

// The one failure of both boolean engines: a walk that cannot go on (a segment no longer in
// its contour, a contour without a live segment, a record asked for that is not there, an
// owner that is gone). The command that started the operation catches it and tells the user.
class KRVBooleanFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
