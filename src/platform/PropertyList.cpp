/*
 * Converts a property list whose root is a dictionary, in XML or binary form, into a QJsonObject
 * through libplist. Before libplist parses anything, a depth check bounds how deeply containers
 * nest. For text, a tag scanner counts open array and dict elements. For input starting with
 * bplist00, the trailer and offset table are read and the object graph is walked with an explicit
 * stack. The conversion then recurses once per level and rejects the whole input on any node it
 * cannot map.
 */
#include "platform/PropertyList.h"

#include <QJsonArray>

#include <plist/plist.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace PropertyList {
namespace {

// False when <array> and <dict> elements nest past the limit or the text ends inside markup.
bool xmlNestingWithinLimit(const QByteArray &bytes)
{
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    // Returns the position just past the next terminator, or nullptr when the text ends first.
    auto skipPast = [&](const char *from, const char *terminator) -> const char * {
        const size_t length = std::strlen(terminator);
        for (const char *q = from; q + length <= end; ++q) {
            if (std::memcmp(q, terminator, length) == 0)
                return q + length;
        }
        return nullptr;
    };
    auto startsWith = [&](const char *at, const char *text) {
        const size_t length = std::strlen(text);
        return at + length <= end && std::memcmp(at, text, length) == 0;
    };
    // Matches only when the name is not followed by a letter or digit, so <dict> and <dict/> count
    // but <dictionary> does not.
    auto isContainer = [&](const char *name) {
        for (const char *tag : {"array", "dict"}) {
            const size_t length = std::strlen(tag);
            if (name + length <= end && std::memcmp(name, tag, length) == 0
                && (name + length == end
                    || !std::isalnum(static_cast<unsigned char>(name[length]))))
                return true;
        }
        return false;
    };
    int depth = 0;
    while (p < end) {
        p = static_cast<const char *>(std::memchr(p, '<', static_cast<size_t>(end - p)));
        // No '<' is left, so the text ended outside any markup.
        if (!p)
            return true;
        // Comments, CDATA, processing instructions and declarations are skipped whole, so a '<'
        // inside them is never taken for a tag. An unterminated one leaves p null, which is
        // rejected below.
        if (startsWith(p, "<!--"))
            p = skipPast(p + 4, "-->");
        else if (startsWith(p, "<![CDATA["))
            p = skipPast(p + 9, "]]>");
        else if (startsWith(p, "<?") || startsWith(p, "<!"))
            p = skipPast(p + 2, ">");
        else {
            const bool closing = startsWith(p, "</");
            const char *name = p + (closing ? 2 : 1);
            const char *tagEnd = skipPast(name, ">");
            if (!tagEnd)
                return false;
            // A self-closing container has '/' just before '>' and adds no depth, so
            // <dict><array/></dict> reaches depth 1.
            if (isContainer(name)) {
                if (closing)
                    --depth;
                else if (tagEnd[-2] != '/' && ++depth > kMaxNesting)
                    return false;
            }
            p = tagEnd;
        }
        if (!p)
            return false;
    }
    return true;
}

// Binary property lists refer to objects by index; containers hold the indexes of their items.
class BinaryNesting
{
public:
    // Keeps a raw pointer into bytes, so the array must outlive this object.
    explicit BinaryNesting(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData()))
        , m_size(static_cast<quint64>(bytes.size()))
    {}

    bool withinLimit()
    {
        constexpr quint64 kHeader = 8;
        constexpr quint64 kTrailer = 32;
        if (m_size < kHeader + kTrailer)
            return false;
        // From the last 32 bytes, the code reads the offset and reference widths, the object
        // count, the top object's index and where the offset table starts.
        const uchar *trailer = m_data + m_size - kTrailer;
        m_offsetSize = trailer[6];
        m_refSize = trailer[7];
        m_objectCount = bigEndian(trailer + 8, 8);
        const quint64 top = bigEndian(trailer + 16, 8);
        m_offsetTable = bigEndian(trailer + 24, 8);
        // Widths must be 1 to 8 bytes, and the table must hold objectCount entries before the data
        // ends. The division avoids an overflow in count × width: 10 objects with 2-byte offsets
        // need 20 bytes after m_offsetTable.
        if (m_offsetSize < 1 || m_offsetSize > 8 || m_refSize < 1 || m_refSize > 8
            || m_objectCount == 0 || top >= m_objectCount || m_offsetTable >= m_size
            || m_objectCount > (m_size - m_offsetTable) / m_offsetSize)
            return false;
        // Depth first with an explicit stack. Items may be shared, so each container is walked
        // once and its height kept for the other paths that reach it.
        enum : quint8 { Unseen, OnPath, Done };
        std::vector<quint8> state(m_objectCount, Unseen);
        std::vector<quint8> height(m_objectCount, 0); // levels of containers, itself included
        struct Frame
        {
            quint64 object;
            std::vector<quint64> items;
            size_t next = 0;
            int tallestItem = 0;
        };
        std::vector<Frame> path;
        // A leaf is marked Done and never pushed. A container pushes a frame, and a push that
        // makes the path longer than kMaxNesting fails.
        auto enter = [&](quint64 object) {
            bool container = false;
            std::optional<std::vector<quint64>> items = itemsOf(object, &container);
            if (!items)
                return false;
            if (!container) {
                state[object] = Done;
                return true;
            }
            state[object] = OnPath;
            path.push_back(Frame{object, std::move(*items)});
            return static_cast<int>(path.size()) <= kMaxNesting;
        };
        if (!enter(top))
            return false;
        while (!path.empty()) {
            Frame &frame = path.back();
            // Once all items are visited, a container's height is one more than its tallest item:
            // a dict holding an array of strings gets 2, since the array gets 1.
            if (frame.next == frame.items.size()) {
                state[frame.object] = Done;
                height[frame.object] = static_cast<quint8>(frame.tallestItem + 1);
                const int finished = height[frame.object];
                path.pop_back();
                if (!path.empty())
                    path.back().tallestItem = std::max(path.back().tallestItem, finished);
                continue;
            }
            const quint64 item = frame.items[frame.next++];
            // An item that is still OnPath means a cycle.
            if (item >= m_objectCount || state[item] == OnPath)
                return false; // out of range, or a container that holds itself
            if (state[item] == Unseen) {
                if (!enter(item))
                    return false;
            } else if (static_cast<int>(path.size()) + height[item] > kMaxNesting) {
                return false;
            } else {
                frame.tallestItem = std::max<int>(frame.tallestItem, height[item]);
            }
        }
        return true;
    }

private:
    // Reads length bytes with the most significant first; callers keep the read inside the data.
    quint64 bigEndian(const uchar *at, int length) const
    {
        quint64 value = 0;
        for (int i = 0; i < length; ++i)
            value = (value << 8) | at[i];
        return value;
    }

    // The items of a container object (none for a leaf); nothing when the bytes are damaged.
    std::optional<std::vector<quint64>> itemsOf(quint64 object, bool *container) const
    {
        const quint64 offset
                = bigEndian(m_data + m_offsetTable + object * m_offsetSize, m_offsetSize);
        // Objects lie before the offset table, so an offset at or past it is damaged.
        if (offset >= m_offsetTable)
            return std::nullopt;
        const uchar marker = m_data[offset];
        const int kind = marker >> 4;
        const bool array = kind == 0xA || kind == 0xC; // arrays and sets
        const bool dictionary = kind == 0xD;
        *container = array || dictionary;
        if (!*container)
            return std::vector<quint64>{};
        quint64 count = marker & 0x0F;
        quint64 position = offset + 1;
        // A low nibble of 0x0F means the count follows as a separate integer whose low nibble is
        // the log2 of its byte width, so 0x12 means a 4-byte count.
        if (count == 0x0F) {
            if (position >= m_offsetTable || (m_data[position] >> 4) != 0x1)
                return std::nullopt;
            const int length = 1 << (m_data[position] & 0x0F);
            if (length > 8 || position + 1 + length > m_offsetTable)
                return std::nullopt;
            count = bigEndian(m_data + position + 1, length);
            position += 1 + length;
        }
        // A dictionary has two references per entry, and every reference is walked as an item.
        const quint64 refs = dictionary ? count * 2 : count;
        // The count is bounded, and the references must fit before the offset table; the division
        // keeps count × width from overflowing, which also limits the reserve below.
        if (count > m_objectCount * 2 || refs > (m_offsetTable - position) / m_refSize)
            return std::nullopt;
        std::vector<quint64> items;
        items.reserve(refs);
        for (quint64 i = 0; i < refs; ++i)
            items.push_back(bigEndian(m_data + position + i * m_refSize, m_refSize));
        return items;
    }

    const uchar *m_data;
    quint64 m_size;
    int m_offsetSize = 0;
    int m_refSize = 0;
    quint64 m_objectCount = 0;
    quint64 m_offsetTable = 0;
};

// The parser and the conversion recurse once per level, so depth is checked before either runs.
bool nestingWithinLimit(const QByteArray &bytes)
{
    // Only this prefix selects the binary walk; anything else goes through the text scanner,
    // whether or not it is XML.
    if (bytes.startsWith("bplist00"))
        return BinaryNesting(bytes).withinLimit();
    return xmlNestingWithinLimit(bytes);
}

struct PlistDeleter
{
    // Lets a unique_ptr<void> free a libplist tree, since plist_t is a void pointer.
    void operator()(void *node) const { plist_free(static_cast<plist_t>(node)); }
};

std::optional<QJsonValue> convert(plist_t node, int depth)
{
    // Checked again here because the conversion itself recurses once per level.
    if (depth > kMaxNesting)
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
        // JSON cannot hold infinities or NaN, so such a value fails the whole conversion.
        if (!std::isfinite(value))
            return std::nullopt;
        return QJsonValue(value);
    }
    case PLIST_STRING: {
        char *text = nullptr;
        plist_get_string_val(node, &text);
        const QString value = QString::fromUtf8(text);
        // The text is copied into a QString before libplist's buffer is released.
        free(text);
        return QJsonValue(value);
    }
    case PLIST_ARRAY: {
        QJsonArray array;
        const uint32_t count = plist_array_get_size(node);
        for (uint32_t i = 0; i < count; ++i) {
            std::optional<QJsonValue> item = convert(plist_array_get_item(node, i), depth + 1);
            // One unconvertible item fails the array and, with it, the whole document.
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
            // The iterator signals the end with a null value. The key is freed on this path too.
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
    // Empty input and too-deep nesting are rejected before libplist parses anything.
    if (bytes.isEmpty() || !nestingWithinLimit(bytes))
        return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), static_cast<uint32_t>(bytes.size()), &root);
    if (!root)
        return std::nullopt;
    // Frees the parsed tree on every return path below.
    std::unique_ptr<void, PlistDeleter> guard(root);
    // A root that is an array or a scalar gives no result, even if it is valid.
    if (plist_get_node_type(root) != PLIST_DICT)
        return std::nullopt;
    std::optional<QJsonValue> value = convert(root, 0);
    if (!value || !value->isObject())
        return std::nullopt;
    return value->toObject();
}

} // namespace PropertyList
