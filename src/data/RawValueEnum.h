#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

// Enumerations whose cases carry a text raw value. Each one specialises RawValues with its cases in
// declaration order; creation from a raw value matches exactly, letter case included.
template <typename E>
struct RawValues;

template <typename E>
QString rawValue(E value)
{
    for (const auto &[c, raw] : RawValues<E>::cases)
        if (c == value)
            return QString::fromUtf16(raw.data(), static_cast<qsizetype>(raw.size()));
    return {};
}

template <typename E>
std::optional<E> fromRawValue(QStringView text)
{
    for (const auto &[c, raw] : RawValues<E>::cases)
        if (text == QStringView(raw.data(), static_cast<qsizetype>(raw.size())))
            return c;
    return std::nullopt;
}

template <typename E>
QList<E> allCases()
{
    QList<E> result;
    for (const auto &entry : RawValues<E>::cases)
        result.append(entry.first);
    return result;
}

// The JSON form: one JSON string holding the raw value, e.g. the 7 bytes "today" with its quotes.
template <typename E>
QByteArray encodeJson(E value)
{
    // QJsonDocument holds only arrays and objects at the top: cut the single string out of a one-element array.
    const QByteArray array = QJsonDocument(QJsonArray{rawValue(value)}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

// Accepts any JSON text whose top-level value is one string naming a case.
template <typename E>
std::optional<E> decodeJson(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson("[" + json + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        return std::nullopt;
    const QJsonValue value = document.array().first();
    if (!value.isString())
        return std::nullopt;
    return fromRawValue<E>(value.toString());
}
