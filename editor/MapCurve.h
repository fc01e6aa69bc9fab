// The geometry of a link on the map: the smooth curve through two to four control points,
// the arrowhead at its end, the handles of a selected link and the hit tests on both.
// The curve and the arrowhead are kept in 32-bit coordinates; they are held to the 16-bit
// range only where they are handed to the port.
#pragma once

#include "platform/base/VObject.h"
#include "platform/base/VOrdCollect.h"

#include <cstdint>
#include <vector>

class MapPort;
class VLocation;
class VPointArray;
class VRectangle;

class MapCurve : public VObject {
    V_DECLARE_CLASS(MapCurve)
public:
    struct Point {
        int32_t x{0};
        int32_t y{0};
        bool operator==(const Point&) const = default;
    };
    using Points = std::vector<Point>;

    // Handle numbers of the control points.
    static constexpr int16_t HandleStart = 1;
    static constexpr int16_t HandleSecond = 2;
    static constexpr int16_t HandleThird = 3;
    static constexpr int16_t HandleEnd = 4;
    static constexpr int32_t MaxControlPoints = 4;

    MapCurve();
    ~MapCurve() override;
    MapCurve(const MapCurve&) = delete;
    MapCurve& operator=(const MapCurve&) = delete;

    // Control points. A list of more than four keeps its first three and its last.
    void setControlPoints(const VPointArray* points);
    void controlPointsTo(VPointArray* out) const;
    // The bend points: the second point with three or four points, the third with four.
    void interiorPointsTo(VPointArray* out) const;
    int32_t controlCount() const { return controlPoints.count(); }
    int16_t getPoint(int16_t handle, VLocation* out) const;
    int16_t setPoint(int16_t handle, const VLocation* point);
    // A bend point before the last point; 0 when the curve has four points already.
    int16_t insertPoint(const VLocation* point);
    int16_t removePoint(int16_t handle);

    // Geometry.
    void recompute();
    // The polyline only, without an arrowhead (rubber curves).
    void recomputeCurve();
    static void buildCurve(const VPointArray* control, Points* out);
    static void bezierPiece(const float q[4][2], Points* out);
    // Appends the three corners of the arrowhead; 0 when from and tip coincide.
    static int16_t buildArrow(const Point& from, const Point& tip, Points* out);
    // The polyline held to 16-bit coordinates.
    void getPolyline(VPointArray* out) const;
    const Points& polylinePoints() const { return polyline; }
    const Points& arrowPoints() const { return arrow; }
    void extent(VLocation* min, VLocation* max) const;
    // The extent from (10000, 10000) and (0, 0), grown by 5 on every side.
    void boundsRect(VRectangle* out) const;

    // Hit tests.
    int16_t hitHandle(const VLocation* point) const;
    int16_t hitCurve(const VLocation* point) const;

    // Drawing.
    void draw(MapPort* port);
    void erase(MapPort* port, int16_t forceEndHandle);
    void drawRubber(MapPort* port, int16_t withHandles);
    void drawArrow(MapPort* port, int16_t fill, int16_t forceEndHandle);

    int16_t isSelected() const { return selected; }
    void select(int16_t on) { selected = on ? 1 : 0; }

    // A coordinate held to the signed 16-bit range.
    static int16_t toCoord(int64_t v);

private:
    VLocation* pointAt(int16_t handle) const;
    int32_t indexOf(int16_t handle) const;
    void freePoints();
    void drawInteriorHandles(MapPort* port);
    void drawHandleSquare(MapPort* port, const VLocation* at, int16_t side);

    int16_t selected{0};
    Points polyline;
    Points arrow;
    // Owns its locations.
    VOrdCollect controlPoints;
};
