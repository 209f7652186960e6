// Writes the application icon: a small calendar page in blue, as thirteen images (4-, 8- and 32-bit
// bitmaps at 48, 32, 24 and 16 pixels, and a 256-pixel PNG). Runs on the build machine, so it is
// plain portable C++ with no image library: the PNG uses stored zlib blocks.
//
// Usage: make_icon <output.ico>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Alpha is kept apart from the colour, not multiplied into it. The default is fully transparent,
// which is what DrawCalendar leaves where no sample hits the picture.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

// What a point of the picture belongs to; the paletted images map these to fixed palette entries.
enum Role { kNone, kOutline, kBand, kRing, kPage, kGrid, kToday, kRoleCount };

// One drawing in two forms: the 32-bit images are encoded from `pixels`, the paletted ones from
// `roles`, because a palette entry cannot hold partial coverage.
struct Image {
    int size = 0;
    std::vector<Rgba> pixels;  // Smoothed, top-down rows.
    std::vector<Role> roles;   // Sampled at pixel centres, unsmoothed.
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * size + x]; }
    Role RoleAt(int x, int y) const { return roles[static_cast<size_t>(y) * size + x]; }
};

struct Colour {
    double r, g, b;
};

// Indexed by Role, so the order must follow the enum. The entry for kNone only fills its place:
// samples and pixels with that role are skipped before a colour is looked up.
constexpr std::array<Colour, kRoleCount> kColours{{
    {0, 0, 0},        // kNone
    {22, 52, 120},    // kOutline
    {36, 104, 204},   // kBand
    {235, 242, 252},  // kRing
    {255, 255, 255},  // kPage
    {140, 168, 214},  // kGrid
    {56, 128, 226},   // kToday
}};

// Entries of the standard 16-colour palette for each role: navy, blue, white and silver.
constexpr std::array<uint8_t, kRoleCount> kPalette16Index{0, 4, 12, 15, 15, 7, 12};

// Low byte first, as icon and bitmap headers and the lengths of stored blocks need it. Bits above
// the sixteenth are dropped.
void Put16(Bytes& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

void Put32(Bytes& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// High byte first, for PNG fields and the checksum that closes the zlib stream.
void Put32BigEndian(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back((v >> shift) & 0xFF);
}

// Clamping gives the nearest point of the rectangle shrunk by the radius, so the distance matters
// only in the corners. With corners (1,1) and (15,15) and radius 2, the point (1.5,1.5) clamps to
// (3,3); its squared distance 4.5 exceeds 4, so it lies outside. The radius may be at most half of
// either side, or the clamp bounds would cross.
bool InsideRoundedRect(double u, double v, double x0, double y0, double x1, double y1, double radius) {
    if (u < x0 || u >= x1 || v < y0 || v >= y1)
        return false;
    const double cx = std::clamp(u, x0 + radius, x1 - radius);
    const double cy = std::clamp(v, y0 + radius, y1 - radius);
    return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= radius * radius;
}

// At least one pixel, so that no line vanishes at small sizes.
int Scaled(double v) {
    return std::max(1, static_cast<int>(std::lround(v)));
}

// Every line sits on whole pixels, so only the rounded corners are smoothed by the supersampling; the
// grid stays crisp down to 16 pixels.
Image DrawCalendar(int n) {
    // The layout is designed on a 16-pixel grid and scaled from there. At 16 pixels the frame and
    // grid lines are 1 wide, the page spans 1 to 15 and the band ends at 5.
    const double s = n / 16.0;
    const int t = Scaled(s);        // Frame.
    const int g = Scaled(s / 2.0);  // Grid lines.
    const int x0 = Scaled(s), x1 = n - x0;
    const int y0 = x0, y1 = n - x0;
    const double radius = 2.0 * s;
    const int band = y0 + Scaled(4.0 * s);
    const int columns = 4, rows = 3;
    const int left = x0 + t, right = x1 - t, top = band + t, bottom = y1 - t;
    // One line width is added to the span, as if a further line closed the last cell, so that the
    // cells come out as even as rounding allows. At 16 pixels the column lines start at 2 + 3 - 1
    // = 4, 2 + 7 - 1 = 8 and 2 + 10 - 1 = 11.
    std::vector<int> columnLines, rowLines;
    for (int i = 1; i < columns; ++i)
        columnLines.push_back(left + static_cast<int>(std::lround((right - left + g) * i / double(columns))) - g);
    for (int i = 1; i < rows; ++i)
        rowLines.push_back(top + static_cast<int>(std::lround((bottom - top + g) * i / double(rows))) - g);
    const int ringWidth = Scaled(1.5 * s);
    const std::array<int, 2> rings{x0 + (x1 - x0) / 4, x1 - (x1 - x0) / 4 - ringWidth};

    auto onLine = [g](int p, const std::vector<int>& lines) {
        return std::any_of(lines.begin(), lines.end(), [&](int line) { return p >= line && p < line + g; });
    };
    // The tests run from the outside in and the first match wins: outside, frame, band with its
    // rings, the line under the band, grid, marked day, page. The later tests rely on the earlier
    // ones having ruled out the frame and band.
    auto roleAt = [&](double u, double v) -> Role {
        if (!InsideRoundedRect(u, v, x0, y0, x1, y1, radius))
            return kNone;
        if (!InsideRoundedRect(u, v, x0 + t, y0 + t, x1 - t, y1 - t, std::max(0.0, radius - t)))
            return kOutline;
        const int px = static_cast<int>(u), py = static_cast<int>(v);
        if (py < band) {
            for (int ring : rings)
                if (px >= ring && px < ring + ringWidth && py >= y0 + t && py < band - t)
                    return kRing;
            return kBand;
        }
        if (py < band + t)
            return kOutline;
        if (onLine(px, columnLines) || onLine(py, rowLines))
            return kGrid;
        // One marked day: the third column of the middle row.
        if (px >= columnLines[1] + g && px < columnLines[2] && py >= rowLines[0] + g && py < rowLines[1])
            return kToday;
        return kPage;
    };

    constexpr int kSub = 4;
    const size_t count = static_cast<size_t>(n) * n;
    Image image{n, std::vector<Rgba>(count), std::vector<Role>(count)};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Colours are averaged over the covered samples only and the coverage goes into alpha,
            // so edges do not darken towards black. At 16 pixels the corner pixel (1,1) has 6 of
            // 16 samples covered, all outline: it keeps the pure outline colour with alpha 255 * 6
            // / 16, rounded to 96.
            double r = 0, gr = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    const Role role = roleAt(x + (sx + 0.5) / kSub, y + (sy + 0.5) / kSub);
                    if (role == kNone)
                        continue;
                    r += kColours[role].r, gr += kColours[role].g, b += kColours[role].b;
                    ++covered;
                }
            }
            const size_t i = static_cast<size_t>(y) * n + x;
            image.roles[i] = roleAt(x + 0.5, y + 0.5);
            if (covered > 0) {
                image.pixels[i] = {static_cast<uint8_t>(std::lround(r / covered)),
                                   static_cast<uint8_t>(std::lround(gr / covered)),
                                   static_cast<uint8_t>(std::lround(b / covered)),
                                   static_cast<uint8_t>(std::lround(255.0 * covered / (kSub * kSub)))};
            }
        }
    }
    return image;
}

using Palette = std::vector<std::array<uint8_t, 3>>;

Palette StandardPalette16() {
    return {{0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
            {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
            {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
}

// The 16 standard colours, a 6 x 6 x 6 colour cube and 24 greys.
Palette Palette256() {
    // 16 + 216 + 24 makes exactly 256 entries. The headers written by EncodeDib leave the colour
    // count at 0, which means a full palette for the bit depth.
    Palette palette = StandardPalette16();
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back({uint8_t(r * 51), uint8_t(g * 51), uint8_t(b * 51)});
    for (int i = 0; i < 24; ++i)
        palette.push_back({uint8_t(8 + i * 10), uint8_t(8 + i * 10), uint8_t(8 + i * 10)});
    return palette;
}

// The strict comparison lets the first of equal entries win: white gives 15, though the colour
// cube holds white again at 231. The band colour gives 68, the cube's (51, 102, 204).
int Nearest(const Palette& palette, const Colour& p) {
    int best = 0;
    double bestDistance = -1;
    for (size_t i = 0; i < palette.size(); ++i) {
        const double dr = p.r - palette[i][0], dg = p.g - palette[i][1], db = p.b - palette[i][2];
        const double distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance)
            bestDistance = distance, best = static_cast<int>(i);
    }
    return best;
}

// Bitmap rows are padded to whole 32-bit words: 24 pixels at 4 bits are 96 bits or 12 bytes, while
// 48 pixels at 1 bit need 8 bytes instead of 6.
size_t RowBytes(int width, int bits) {
    return ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
}

// Icon bitmap: header with doubled height, palette, bottom-up colour rows, then the 1-bit AND mask in
// which set bits are transparent.
Bytes EncodeDib(const Image& image, int bits) {
    const int n = image.size;
    const Palette palette = bits == 4 ? StandardPalette16() : bits == 8 ? Palette256() : Palette{};
    const size_t colourRow = RowBytes(n, bits), maskRow = RowBytes(n, 1);
    Bytes out;
    Put32(out, 40);
    Put32(out, n);
    // The height counts the colour rows and the mask rows together.
    Put32(out, 2 * n);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>((colourRow + maskRow) * n));
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    // Palette entries are stored blue, green, red and a zero byte.
    for (const auto& c : palette) {
        out.push_back(c[2]);
        out.push_back(c[1]);
        out.push_back(c[0]);
        out.push_back(0);
    }
    for (int y = n - 1; y >= 0; --y) {
        // Starting from zero leaves transparent pixels at entry 0, black, which goes with a set
        // mask bit to let the background show through unchanged.
        Bytes row(colourRow, 0);
        for (int x = 0; x < n; ++x) {
            const Rgba& p = image.At(x, y);
            if (bits == 32) {
                row[x * 4 + 0] = p.b, row[x * 4 + 1] = p.g, row[x * 4 + 2] = p.r, row[x * 4 + 3] = p.a;
            } else if (image.RoleAt(x, y) != kNone) {
                const Role role = image.RoleAt(x, y);
                const int index = bits == 4 ? kPalette16Index[role] : Nearest(palette, kColours[role]);
                if (bits == 8)
                    row[x] = static_cast<uint8_t>(index);
                else
                    row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    // In 32-bit images a pixel less than half covered counts as transparent here, for drawing that
    // ignores alpha: 8 of 16 samples give alpha 128 and stay opaque. The leftmost pixel is the top
    // bit of its byte.
    for (int y = n - 1; y >= 0; --y) {
        Bytes row(maskRow, 0);
        for (int x = 0; x < n; ++x)
            if (bits == 32 ? image.At(x, y).a < 128 : image.RoleAt(x, y) == kNone)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// Reducing both sums at every byte keeps them below 65521, so they cannot overflow and each fits
// its 16-bit half of the result.
uint32_t Adler32(const Bytes& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// The checksum covers the type and the data but not the length, hence the joined body. Empty data
// is valid and gives a length of 0, as for IEND.
void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    Put32BigEndian(out, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    Put32BigEndian(out, Crc32(body.data(), body.size()));
}

// RGBA PNG; zlib stream of stored (uncompressed) blocks, each at most 65535 bytes.
Bytes EncodePng(const Image& image) {
    const int n = image.size;
    Bytes raw;
    for (int y = 0; y < n; ++y) {
        raw.push_back(0);  // Filter: none.
        for (int x = 0; x < n; ++x) {
            const Rgba& p = image.At(x, y);
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    Bytes zlib{0x78, 0x01};
    // A 256-pixel image has 256 * 1025 = 262400 raw bytes: four full blocks and a last one of 260.
    // Only the last carries the final flag, and each length is followed by its complement.
    for (size_t pos = 0; pos < raw.size();) {
        const size_t length = std::min<size_t>(65535, raw.size() - pos);
        zlib.push_back(pos + length == raw.size() ? 1 : 0);
        Put16(zlib, static_cast<uint32_t>(length));
        Put16(zlib, static_cast<uint32_t>(~length & 0xFFFF));
        zlib.insert(zlib.end(), raw.begin() + pos, raw.begin() + pos + length);
        pos += length;
    }
    Put32BigEndian(zlib, Adler32(raw));

    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Put32BigEndian(header, n);
    Put32BigEndian(header, n);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits per channel, RGBA, no interlace.
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", zlib);
    PutChunk(out, "IEND", {});
    return out;
}

struct Entry {
    int size;
    int bits;
    Bytes data;
};

Bytes EncodeIco(const std::vector<Entry>& entries) {
    Bytes out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<uint32_t>(entries.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image, at 214 for
    // thirteen images. The offsets hold only while the second loop appends the data in the order
    // of the first.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
    for (const Entry& e : entries) {
        // The size field is one byte, in which 0 stands for 256.
        out.push_back(e.size >= 256 ? 0 : e.size);
        out.push_back(e.size >= 256 ? 0 : e.size);
        // The colour count is one byte too, and 0 means 256 colours or more.
        out.push_back(e.bits == 4 ? 16 : 0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, e.bits);
        Put32(out, static_cast<uint32_t>(e.data.size()));
        Put32(out, offset);
        offset += static_cast<uint32_t>(e.data.size());
    }
    for (const Entry& e : entries)
        out.insert(out.end(), e.data.begin(), e.data.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon <output.ico>\n");
        return 2;
    }
    constexpr std::array<int, 4> kSmallSizes{48, 32, 24, 16};
    std::vector<Entry> entries;
    for (int bits : {4, 8})
        for (int size : kSmallSizes)
            entries.push_back({size, bits, EncodeDib(DrawCalendar(size), bits)});
    entries.push_back({256, 32, EncodePng(DrawCalendar(256))});
    for (int size : kSmallSizes)
        entries.push_back({size, 32, EncodeDib(DrawCalendar(size), 32)});

    const Bytes ico = EncodeIco(entries);
    std::ofstream file(argv[1], std::ios::binary);
    file.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    // Closing flushes the buffer, so the test below also catches errors that show up only at the
    // last write, besides a file that could not be opened.
    file.close();
    if (!file) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
