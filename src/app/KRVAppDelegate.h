#pragma once

#include "platform/BezierPath.h"

#include <array>
#include <memory>
#include <optional>

class KRVCommandManager;
class KRVGradientManager;

// The application's delegate: one for the whole run, keeping what every document shares.
// Made on first use, it registers its default values with the user defaults ("gradients": one
// gradient, black to white).
//
// Point-marker figures. Markers and the marker pop-up draw from one fixed table of outlines,
// one per marker code 1 to 7, each in a unit frame centred on the origin with y up: 1
// asterisk, 2 circle, 3 dot, 4 plus, 5 square, 6 triangle, 7 cross. Every figure but the
// triangle fits in the square (−1.25, −1.25)–(1.25, 1.25). The outlines carry no stroke or
// fill settings: whoever draws them decides.
class KRVAppDelegate {
public:
    static KRVAppDelegate& sharedAppDelegate();

    ~KRVAppDelegate();
    KRVAppDelegate(const KRVAppDelegate&) = delete;
    KRVAppDelegate& operator=(const KRVAppDelegate&) = delete;

    // The highest marker code that has a figure.
    static constexpr unsigned long lastMarkerCode = 7;

    // Builds the table of figures afresh.
    void createMarkerPaths();
    // The figure of the code, as a copy the caller may transform; none for 0 and for every
    // code above lastMarkerCode (files and imports may carry any code).
    std::optional<pf::BezierPath> markerPathFromCode(unsigned long code) const;

    // The application's tools, made from the bundle's "commandClassList" on first use.
    KRVCommandManager& commandManager();
    // The application's gradient list, read from the user default "gradients" on first use.
    KRVGradientManager& gradientManager();

    // At termination: the gradient list, when it was made, goes back to the user defaults.
    void applicationWillTerminate();

private:
    KRVAppDelegate();

    // Index = marker code; entry 0 stays empty.
    std::array<std::optional<pf::BezierPath>, lastMarkerCode + 1> m_markers;
    std::unique_ptr<KRVCommandManager> m_commandManager;
    std::unique_ptr<KRVGradientManager> m_gradientManager;
};
