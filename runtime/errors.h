// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The failures Zelvar raises. Each is thrown where it happens and caught
// only at the event boundary, which shows the message to the user.
#pragma once

#include <stdexcept>
#include <string>

namespace zelvar {

// Common base: the message is what the failure report shows. It is kept
// whole, since a quoted text may hold a NUL byte that what() would cut at.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}
    std::string Message() const { return message_; }

private:
    std::string message_;
};

// A text that is not a number: "'12a' is not a valid floating point value".
class EConvertError : public Exception {
public:
    using Exception::Exception;
    static EConvertError InvalidFloat(const std::string& text)
    {
        return EConvertError("'" + text + "' is not a valid floating point value");
    }
};

class EMathError : public Exception {
public:
    using Exception::Exception;
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

} // namespace zelvar
