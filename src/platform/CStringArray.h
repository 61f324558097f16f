#pragma once
#include <QByteArray>
#include <QList>

#include <vector>

namespace platform {

// A NULL-terminated array of C strings (argv, envp) that owns its bytes.
class CStringArray {
public:
    explicit CStringArray(QList<QByteArray> items)
        : m_items(std::move(items))
    {
        for (QByteArray& item : m_items)
            m_pointers.push_back(item.data());
        m_pointers.push_back(nullptr);
    }
    CStringArray(const CStringArray&) = delete;
    CStringArray& operator=(const CStringArray&) = delete;

    char* const* data() { return m_pointers.data(); }
    const QByteArray& first() const { return m_items.front(); }

private:
    QList<QByteArray> m_items;
    std::vector<char*> m_pointers;
};

} // namespace platform
