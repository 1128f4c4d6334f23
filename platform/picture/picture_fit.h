// Where the console's 640x200 picture stands in a host's drawable area: the one rule the
// window and the web page share.
#pragma once

#include <optional>

// A rectangle of the drawable area, in its own pixels.
struct PictureRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PictureRect&) const = default;
};

// Whole-number scale factors across and down.
struct PictureFactors {
  int across = 0, down = 0;
  bool operator==(const PictureFactors&) const = default;
};

// The pixel aspect (down / across) a pair of whole factors may have, in tenths.
struct AspectTenths {
  int least = 23, most = 25;
};

// The picture is 4:3 with pixels 2.4 times as tall as wide. Whole-number factors whose
// ratio lies from 2.3 to 2.5 (or within `aspect`) keep every pixel the same size: the pair
// with the largest picture that fits `width` x `height`; none when even the smallest does not.
std::optional<PictureFactors> wholeFactors(int width, int height, AspectTenths aspect = {});

// The largest whole-number picture that fits; when none fits, the largest picture of
// exactly 4:3. Centred, black around, odd leftovers to the right and bottom.
PictureRect pictureRect(int drawableWidth, int drawableHeight);
