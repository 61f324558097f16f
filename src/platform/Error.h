#pragma once
#include <QString>

// The error object of the stateless classes: a domain (the class name), code 1
// and a human-readable message. It travels by value; nothing throws across modules.
struct Error {
    QString domain;
    int code = 1;
    QString message;

    QString localizedDescription() const { return message; }

    static Error make(const QString& domain, const QString& message) { return Error{domain, 1, message}; }
};

// Assigns through an optional out-parameter, as callers may pass none.
inline void setError(Error* out, const Error& error)
{
    if (out)
        *out = error;
}
