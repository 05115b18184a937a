// The embedded pictures decode to their sizes and looks; damaged copies and
// forged PNGs exercise the decoders' failure results and format conversions.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/pictures/embedded_pictures.h"
#include "app/pictures/picture.h"

namespace pictures {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives the damage helpers a copy they can change, so that the embedded bytes stay intact for the
// other tests.
Bytes bytesOf(EmbeddedPicture picture) {
  auto span = embeddedPictureBytes(picture);
  return Bytes(span.begin(), span.end());
}

// Pixels are 0xAARRGGBB: shift 0 gives blue, 8 green, 16 red and 24 alpha. The int result lets
// `near` subtract two channels without wrapping.
int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// True when every channel of `pixel` is within `tolerance` of 0xRRGGBB.
bool near(std::uint32_t pixel, std::uint32_t rgb, int tolerance = 12) {
  // Alpha is left out, so callers that care about it test the top byte themselves. A difference
  // equal to the tolerance still counts as near.
  for (int shift : {0, 8, 16}) {
    if (std::abs(channel(pixel, shift) - channel(rgb, shift)) > tolerance) return false;
  }
  return true;
}

std::string describe(std::uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", pixel);
  return text;
}

struct Expected {
  EmbeddedPicture picture;
  int width, height;
  std::uint32_t corner;  // 0xRRGGBB of the top-left pixel (the background)
  int centreX, centreY;  // a pixel on the drawing: the cross, or a button face
  std::uint32_t centre;  // its 0xRRGGBB
};

const Expected kJpegs[] = {
    // The buttons' faces carry no caption: their centres are the face's colour.
    {EmbeddedPicture::kFinish, 220, 80, 0x2B63C6, 110, 40, 0x2B63C6},
    {EmbeddedPicture::kInstall, 250, 50, 0xF2A20C, 125, 25, 0xF2A20C},
    {EmbeddedPicture::kInstallHover, 250, 50, 0x4A1D6B, 125, 25, 0x4A1D6B},
    {EmbeddedPicture::kClose, 35, 20, 0x3A3A3A, 17, 10, 0xFFFFFF},
    {EmbeddedPicture::kCloseHover, 35, 20, 0x3A3A3A, 17, 10, 0xF03030},
};

TEST(EmbeddedPictures, JpegsDecodeOpaqueAtTheirSizesAndColours) {
  for (const Expected& e : kJpegs) {
    SCOPED_TRACE(embeddedPictureFileName(e.picture));
    Picture picture;
    ASSERT_EQ(decodePicture(embeddedPictureBytes(e.picture), picture), PICTURE_OK);
    EXPECT_EQ(picture.width, e.width);
    EXPECT_EQ(picture.height, e.height);
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(e.width * e.height));
    EXPECT_TRUE(std::all_of(picture.pixels.begin(), picture.pixels.end(),
                            [](std::uint32_t p) { return (p >> 24) == 0xFF; }));
    EXPECT_TRUE(near(picture.at(0, 0), e.corner)) << describe(picture.at(0, 0));
    EXPECT_TRUE(near(picture.at(e.width - 1, e.height - 1), e.corner));
    EXPECT_TRUE(near(picture.at(e.centreX, e.centreY), e.centre, 40))
        << describe(picture.at(e.centreX, e.centreY));
  }
}

TEST(EmbeddedPictures, LogoDecodesWithItsAlpha) {
  Picture logo;
  ASSERT_EQ(decodePicture(embeddedPictureBytes(EmbeddedPicture::kLogo), logo), PICTURE_OK);
  EXPECT_EQ(logo.width, 300);
  EXPECT_EQ(logo.height, 52);
  EXPECT_EQ(logo.at(299, 0) >> 24, 0u) << "the background is transparent";
  EXPECT_EQ(logo.at(299, 51) >> 24, 0u);
  // The whole picture is searched instead of reading fixed places. The partial flag also catches a
  // decoder that reduces alpha to fully clear or fully opaque.
  bool opaqueBlack = false, opaqueBlue = false, partial = false;
  for (std::uint32_t p : logo.pixels) {
    std::uint32_t alpha = p >> 24;
    if (alpha == 255 && near(p, 0x000000, 4)) opaqueBlack = true;  // the word-mark
    if (alpha == 255 && near(p, 0x1E6FD9, 8)) opaqueBlue = true;   // the emblem's disc
    if (alpha > 0 && alpha < 255) partial = true;                  // smoothed edges
  }
  EXPECT_TRUE(opaqueBlack);
  EXPECT_TRUE(opaqueBlue) << "channels in the wrong order would make the disc orange";
  EXPECT_TRUE(partial);
}

// ---- Damaged copies ----------------------------------------------------------------

// The last place of `pattern`: the picture's own frame and scan follow the
// metadata, whose thumbnails carry frames and scans of their own.
std::size_t findLast(const Bytes& bytes, std::initializer_list<std::uint8_t> pattern) {
  // find_end returns the start of the last match, or end() when there is none. EXPECT is used
  // because the ASSERT macros return without a value and cannot stand in a function that returns
  // one.
  auto it = std::find_end(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
  EXPECT_NE(it, bytes.end()) << "pattern not found in the fixture";
  return static_cast<std::size_t>(it - bytes.begin());
}

// `size` must not exceed the present length: resize would then append zeros instead of cutting.
Bytes truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// The frame header's precision byte set to 12 (this libjpeg decodes 8-bit only).
Bytes withTwelveBitFrame(Bytes bytes) {
  // The pattern is a baseline frame marker followed by its length, 17, which fits three colour
  // components: 8 + 3 * 3. The precision byte comes right after these four bytes, hence the offset
  // of 4.
  std::size_t sof = findLast(bytes, {0xFF, 0xC0, 0x00, 0x11});
  bytes[sof + 4] = 12;
  return bytes;
}

// The first restart marker in the scan, RST0, renumbered RST5: out of sequence.
Bytes withRestartOutOfOrder(Bytes bytes) {
  // Starting at the last scan header skips the metadata. Inside the scan a data byte 0xFF is
  // followed by 0x00, so the pair 0xFF 0xD0 can only be a real restart marker.
  std::size_t i = findLast(bytes, {0xFF, 0xDA});
  while (i + 1 < bytes.size() && !(bytes[i] == 0xFF && bytes[i + 1] == 0xD0)) ++i;
  EXPECT_LT(i + 1, bytes.size()) << "no RST0 in the scan";
  bytes[i + 1] = 0xD5;
  return bytes;
}

// The IHDR chunk's CRC with one bit flipped.
Bytes withBadHeaderCrc(Bytes bytes) {
  // Skips the 8-byte signature, the chunk's length and kind (4 + 4) and its 13 data bytes: index
  // 29 is the first byte of the CRC.
  bytes[8 + 8 + 13] ^= 0x01;
  return bytes;
}

struct DamageCase {
  const char* label;
  Bytes bytes;
  PictureResult expected;
};

// A cut file must be told apart from a damaged one, even when as little as the two-byte EOI or the
// 12-byte IEND chunk is gone. Too few bytes for any known signature, or none at all, count as not
// recognised.
TEST(DamagedPictures, FailCleanlyWithTheirReason) {
  const Bytes finish = bytesOf(EmbeddedPicture::kFinish);
  const Bytes install = bytesOf(EmbeddedPicture::kInstall);
  const Bytes logo = bytesOf(EmbeddedPicture::kLogo);
  const DamageCase cases[] = {
      {"baseline cut in its scan", truncated(finish, finish.size() - 2000), PICTURE_TRUNCATED},
      {"progressive cut in its scans", truncated(install, install.size() - 1500), PICTURE_TRUNCATED},
      {"JPEG cut inside its metadata", truncated(finish, 600), PICTURE_TRUNCATED},
      {"JPEG without EOI", truncated(finish, finish.size() - 2), PICTURE_TRUNCATED},
      {"JPEG frame of 12-bit samples", withTwelveBitFrame(finish), PICTURE_CORRUPT},
      {"restart marker out of sequence", withRestartOutOfOrder(finish), PICTURE_CORRUPT},
      {"PNG cut in its image data", truncated(logo, logo.size() / 2), PICTURE_TRUNCATED},
      {"PNG without IEND", truncated(logo, logo.size() - 12), PICTURE_TRUNCATED},
      {"PNG header CRC wrong", withBadHeaderCrc(logo), PICTURE_CORRUPT},
      {"signature only", truncated(logo, 8), PICTURE_TRUNCATED},
      {"GIF", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, PICTURE_NOT_RECOGNISED},
      {"nothing", Bytes{}, PICTURE_NOT_RECOGNISED},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.label);
    Picture picture;
    // Set to values that differ from an empty picture, so the checks below fail if a decoder
    // returns early without clearing its output.
    picture.width = 7;  // a stale picture must be emptied
    picture.pixels.assign(7, 0);
    // Comparing the names instead of the codes makes a failing case print readable text.
    EXPECT_STREQ(pictureResultName(decodePicture(c.bytes, picture)), pictureResultName(c.expected));
    EXPECT_TRUE(picture.empty());
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(picture.height, 0);
  }
}

// The decoders are called directly, without decodePicture's choice by signature. A file of the
// other format is then corrupt input to them, not an unrecognised one.
TEST(DamagedPictures, EachDecoderRefusesTheOtherFormat) {
  Picture picture;
  EXPECT_EQ(decodeJpeg(embeddedPictureBytes(EmbeddedPicture::kLogo), picture), PICTURE_CORRUPT);
  EXPECT_EQ(decodePng(embeddedPictureBytes(EmbeddedPicture::kClose), picture), PICTURE_CORRUPT);
  EXPECT_TRUE(picture.empty());
}

// ---- Forged PNGs ----------------------------------------------------------------------

void appendChunk(Bytes& png, const char* kind, const Bytes& data) {
  // PNG stores its numbers with the most significant byte first, so the shifts run from 24 down to
  // 0.
  auto be32 = [&png](std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) png.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  // The length counts the data alone, without the kind and the CRC.
  be32(static_cast<std::uint32_t>(data.size()));
  // Kind and data are joined first because the chunk's CRC covers both, but not the length.
  Bytes body(kind, kind + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  be32(static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

Bytes header(std::uint32_t width, std::uint32_t height, std::uint8_t depth, std::uint8_t colourType) {
  Bytes ihdr;
  for (std::uint32_t v : {width, height}) {
    for (int shift : {24, 16, 8, 0}) ihdr.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  // After depth and colour type come the compression method, filter method and interlace method;
  // the last zero means that the rows are not interlaced.
  ihdr.insert(ihdr.end(), {depth, colourType, 0, 0, 0});
  return ihdr;
}

// A PNG from its IHDR, optional PLTE/tRNS and unfiltered rows (filter byte included).
Bytes forgePng(const Bytes& ihdr, const Bytes& palette, const Bytes& transparency, const Bytes& rows) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  appendChunk(png, "IHDR", ihdr);
  // The order matters: PNG requires PLTE before tRNS, and both before IDAT. An empty argument
  // leaves its chunk out.
  if (!palette.empty()) appendChunk(png, "PLTE", palette);
  if (!transparency.empty()) appendChunk(png, "tRNS", transparency);
  // compressBound gives the worst case for the buffer. compress then replaces `size` with the real
  // length, and the resize below drops the unused rest, which would otherwise end up in IDAT.
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  Bytes compressed(size);
  compress(compressed.data(), &size, rows.data(), static_cast<uLong>(rows.size()));
  compressed.resize(size);
  appendChunk(png, "IDAT", compressed);
  appendChunk(png, "IEND", {});
  return png;
}

// In the palette case tRNS has two entries for three colours, so the third is opaque. The first
// keeps its red under alpha 0, which shows that colours are not multiplied by alpha. Samples of 16
// bits keep their high byte: 0x1234 becomes 0x12, and alpha 0x8000 becomes 0x80. RGB 10, 20, 30
// gains full alpha and becomes 0xFF0A141E.
TEST(ForgedPngs, OtherFormatsBecomeStraightBgra) {
  struct Case {
    const char* label;
    Bytes png;
    std::vector<std::uint32_t> expected;
  } cases[] = {
      {"palette with tRNS",
       forgePng(header(3, 1, 8, 3), {255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 128},
                {0, 0, 1, 2}),
       {0x00FF0000, 0x8000FF00, 0xFF0000FF}},
      {"grey with alpha, 16-bit",
       forgePng(header(2, 1, 16, 4), {}, {}, {0, 0x12, 0x34, 0xFF, 0xFF, 0xAB, 0xCD, 0x80, 0x00}),
       {0xFF121212, 0x80ABABAB}},
      {"RGB without alpha", forgePng(header(1, 1, 8, 2), {}, {}, {0, 10, 20, 30}), {0xFF0A141E}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Picture picture;
    ASSERT_EQ(decodePng(c.png, picture), PICTURE_OK);
    EXPECT_EQ(picture.height, 1);
    EXPECT_EQ(picture.pixels, c.expected);
  }
}

TEST(ForgedPngs, OversizedHeaderIsRefusedBeforeAnyPixelMemory) {
  // The width is one past the limit, while the row data holds a filter byte and a single pixel. A
  // decoder that went on to read rows would run out of data, so the expected result has to come
  // from the header.
  Bytes png = forgePng(header(kMaxPictureSide + 1, 1, 8, 6), {}, {}, {0, 1, 2, 3, 4});
  Picture picture;
  EXPECT_EQ(decodePng(png, picture), PICTURE_TOO_LARGE);
  EXPECT_TRUE(picture.empty());
}

}  // namespace
}  // namespace pictures
