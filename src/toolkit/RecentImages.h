#pragma once

// Toolkit-private: the images painted most recently, by what their pixels depend on.
#include <QImage>

#include <cstddef>
#include <list>
#include <utility>

template <typename Key> class RecentImages
{
public:
    explicit RecentImages(std::size_t capacity) : m_capacity(capacity) {}

    // The image kept for `key`, now the most recent; nullptr if there is none.
    const QImage* Find(const Key& key)
    {
        for (auto it = m_images.begin(); it != m_images.end(); ++it) {
            if (it->first == key) {
                m_images.splice(m_images.begin(), m_images, it);
                return &m_images.front().second;
            }
        }
        return nullptr;
    }

    // Keeps `image` for `key`, forgetting the least recent one beyond the capacity.
    const QImage& Keep(const Key& key, QImage image)
    {
        m_images.emplace_front(key, std::move(image));
        if (m_images.size() > m_capacity) {
            m_images.pop_back();
        }
        return m_images.front().second;
    }

    void Clear() { m_images.clear(); }

private:
    std::size_t m_capacity;
    std::list<std::pair<Key, QImage>> m_images;
};
