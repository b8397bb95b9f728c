#pragma once

#include <stdexcept>
#include <string>

// Errors raised by our code carry a class name, because error boxes show "ClassName: message".
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    virtual const char* className() const = 0;
};

#define TALLYHOUR_ERROR_CLASS(Name)                                                                \
    class Name : public Error {                                                                    \
    public:                                                                                        \
        using Error::Error;                                                                        \
        const char* className() const override { return #Name; }                                   \
    }

// The general error, for failures that have no class of their own.
TALLYHOUR_ERROR_CLASS(Exception);
// A file could not be opened, read, written or replaced.
TALLYHOUR_ERROR_CLASS(InOutError);
// A text could not be read as a number, date or time.
TALLYHOUR_ERROR_CLASS(ConvertError);
