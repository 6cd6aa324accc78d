#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class BOVector;

// An operand of the BO engine: its contours and the section's scale factor, from which every
// tolerance of its contours and segments is taken (segment bounds carry a margin of
// scale × 0.001). Held by std::shared_ptr, since contours refer back to it without owning it.
class BOArea : public std::enable_shared_from_this<BOArea> {
public:
    explicit BOArea(double scaleFactor) : m_scaleFactor(scaleFactor) {}

    const std::vector<std::shared_ptr<BOVector>>& vectors() const { return m_vectors; }
    void setVectors(std::vector<std::shared_ptr<BOVector>> vectors)
    {
        m_vectors = std::move(vectors);
    }
    // 0 for the area of a cutting line.
    double scaleFactor() const noexcept { return m_scaleFactor; }
    void setScaleFactor(double scale) noexcept { m_scaleFactor = scale; }
    // y of the cutting line of a cutting-line area, 0 otherwise.
    double yCod() const noexcept { return m_yCod; }
    void setYCod(double y) noexcept { m_yCod = y; }
    // 1 add, 0 subtract, -1 intersect, 2 cut-off.
    std::int64_t boType() const noexcept { return m_boType; }
    void setBoType(std::int64_t type) noexcept { m_boType = type; }

private:
    std::vector<std::shared_ptr<BOVector>> m_vectors;
    double m_scaleFactor = 0;
    double m_yCod = 0;
    std::int64_t m_boType = 0;
};
