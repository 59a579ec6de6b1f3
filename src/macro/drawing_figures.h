#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "macro/macro_library.h"
#include "model/drawing.h"
#include "render/primitive_renderer.h"

// A figure a redraw draws, in drawing units after placement, with the lines that made it.
struct LocatedFigure {
    Shape shape;               // its text views the drawing's or the library reading's bytes
    int32_t line = 0;          // the drawing's file line: the primitive's or the placement's
    int32_t placement = -1;    // the index of the placement it came from; -1: a primitive
    int32_t library_line = 0;  // a placement's figure: the library's file line of its body line
};

// The box of drawing units figures are drawn through: where they lie, to bring them into view.
struct UnitBox {
    int64_t left = std::numeric_limits<int64_t>::max();
    int64_t top = std::numeric_limits<int64_t>::max();
    int64_t right = std::numeric_limits<int64_t>::min();
    int64_t bottom = std::numeric_limits<int64_t>::min();

    bool Empty() const { return left > right; }
    void Add(const UnitBox& other);
    void Add(const Shape& shape);
};

// What one redraw of a drawing draws, expanded once from one reading of its library: every
// primitive, in file order (those that draw nothing too, for the redraw hands them on), then
// each placement's body turned, mirrored and moved, within the redraw's figure budget. Kept
// while the drawing and the reading stay the same, a scroll or a zoom draws without expanding
// again. Must not outlive the drawing, whose texts it views; it keeps the reading alive.
class DrawingFigures {
  public:
    DrawingFigures() = default;
    DrawingFigures(const Drawing& drawing, std::shared_ptr<const MacroLibrary> library,
                   std::string library_path = {});

    std::span<const LocatedFigure> Primitives() const {
        return std::span<const LocatedFigure>(figures_).first(primitive_count_);
    }
    // One entry per placement of the drawing, kept or not by the library.
    std::size_t PlacementCount() const { return placement_ends_.size(); }
    // The figures of the placement at this index, in body order: empty for a macro the library
    // lacks, without a library, or past the figure budget.
    std::span<const LocatedFigure> OfPlacement(std::size_t index) const;
    // Every figure, in drawing order.
    std::span<const LocatedFigure> All() const { return figures_; }
    // The same, handed over: these figures are empty afterwards.
    std::vector<LocatedFigure> TakeAll() && {
        expansion_ = 0;  // no longer the figures of that expansion
        return std::move(figures_);
    }
    // The library its placements were expanded from: its path as given, and whether it was read.
    const std::string& LibraryPath() const { return library_path_; }
    // The reading these figures are of: the drawing's identity and its library's reading.
    uint64_t DrawingIdentity() const { return drawing_identity_; }
    // Which expansion these are: each has its own number, copies share it and figures no
    // expansion made have 0, so what is kept about figures (their extent) is known to be theirs.
    uint64_t Expansion() const { return expansion_; }
    const MacroLibrary* Reading() const { return library_.get(); }
    const MacroLibrary* Library() const { return library_.get(); }
    // Whether these are the figures of this drawing with this reading of its library; never for a
    // drawing no load gave an identity.
    bool Of(const Drawing& drawing, const MacroLibrary* library) const {
        return expanded_ && drawing.identity != 0 && drawing.identity == drawing_identity_ &&
               library == library_.get();
    }

  private:
    std::vector<LocatedFigure> figures_;
    std::size_t primitive_count_ = 0;
    std::vector<std::size_t> placement_ends_;
    std::shared_ptr<const MacroLibrary> library_;
    std::string library_path_;
    uint64_t drawing_identity_ = 0;
    uint64_t expansion_ = 0;
    bool expanded_ = false;
};

// The figures of a drawing that the window keeps: expanded again only when the drawing or the
// reading of its library changes.
class KeptFigures {
  public:
    const DrawingFigures& For(const Drawing& drawing, std::shared_ptr<const MacroLibrary> library,
                              const std::string& library_path);

  private:
    DrawingFigures figures_;
};
