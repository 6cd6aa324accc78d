/*
 * Carries the message of a failed boolean run as a std::runtime_error.
 */
#pragma once

#include <stdexcept>

class KRVBooleanFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
