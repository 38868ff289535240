#include "platform/PropertyList.h"

#include <QJsonArray>

#include <plist/plist.h>

#include <cmath>
#include <memory>

namespace PropertyList {
namespace {

struct PlistDeleter
{
    void operator()(void *node) const { plist_free(static_cast<plist_t>(node)); }
};

std::optional<QJsonValue> convert(plist_t node, int depth)
{
    if (depth > 64)
        return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QJsonValue(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QJsonValue(static_cast<qint64>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        if (!std::isfinite(value))
            return std::nullopt;
        return QJsonValue(value);
    }
    case PLIST_STRING: {
        char *text = nullptr;
        plist_get_string_val(node, &text);
        const QString value = QString::fromUtf8(text);
        free(text);
        return QJsonValue(value);
    }
    case PLIST_ARRAY: {
        QJsonArray array;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            std::optional<QJsonValue> item = convert(plist_array_get_item(node, i), depth + 1);
            if (!item)
                return std::nullopt;
            array.append(*item);
        }
        return QJsonValue(array);
    }
    case PLIST_DICT: {
        QJsonObject object;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        bool ok = true;
        while (ok) {
            char *key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            if (!value) {
                free(key);
                break;
            }
            std::optional<QJsonValue> converted = convert(value, depth + 1);
            if (converted)
                object.insert(QString::fromUtf8(key), *converted);
            else
                ok = false;
            free(key);
        }
        free(it);
        if (!ok)
            return std::nullopt;
        return QJsonValue(object);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<QJsonObject> dictionaryToJson(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    std::unique_ptr<void, PlistDeleter> guard(root);
    if (plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;
    std::optional<QJsonValue> value = convert(root, 0);
    if (!value || !value->isObject())
        return std::nullopt;
    return value->toObject();
}

} // namespace PropertyList
