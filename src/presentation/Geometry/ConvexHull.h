#pragma once
// Convex hull of 2-D points by a monotone chain over points sorted by x, then y.
#include <glm/vec2.hpp>

#include <deque>
#include <vector>

class ConvexHull {
public:
    // A list that grows at both ends.
    template <class T>
    class CircularList {
    public:
        T& First() { return _items.front(); }
        T& Last() { return _items.back(); }
        const T& At(std::size_t i) const { return _items[i]; }
        std::size_t Count() const { return _items.size(); }
        void PushLast(const T& item) { _items.push_back(item); }
        T PopLast() {
            T item = _items.back();
            _items.pop_back();
            return item;
        }
        void PushFirst(const T& item) { _items.push_front(item); }
        T PopFirst() {
            T item = _items.front();
            _items.pop_front();
            return item;
        }

    private:
        std::deque<T> _items;
    };

    // The hull starting at the leftmost point; sortInPlace sorts the caller's list itself.
    static std::vector<glm::vec2> ComputeConvexHull(std::vector<glm::vec2>& points, bool sortInPlace);
    static std::vector<glm::vec2> ComputeConvexHull(const std::vector<glm::vec2>& points);

    static glm::vec2 Sub(glm::vec2 a, glm::vec2 b) { return a - b; }
    static float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }
};
