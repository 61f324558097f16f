#pragma once
#include <QByteArray>

// Ed25519 signatures of update downloads, as appcasts carry them (base64).
namespace UpdateSignature {

// Whether `signatureBase64` is a valid signature of `data` by the 32-byte
// public key `publicKeyBase64`. False for any malformed input.
bool verify(const QByteArray& data, const QByteArray& signatureBase64, const QByteArray& publicKeyBase64);

} // namespace UpdateSignature
