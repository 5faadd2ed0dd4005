// The catalogue reader the web page's lookup uses agrees with the C library's gettext on the
// build's catalogues, in either byte order, and refuses a damaged catalogue without reading
// outside its bytes.
#include "words/mo_catalogue.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "words/translate.h"

namespace pp {
namespace {

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Catalogue(const std::string& language) {
  return Bytes(std::string(PP_BINARY_DIR) + "/locale/" + language + "/LC_MESSAGES/panelplay.mo");
}

TEST(MoCatalogue, AgreesWithGettext) {
  const std::string big = std::string(PP_BINARY_DIR) + "/mo_catalogue_test_de_big.mo";
  ASSERT_EQ(std::system(
                ("msgfmt --endianness=big -o '" + big + "' '" PP_SOURCE_DIR "/po/de.po'").c_str()),
            0);
  struct Case {
    const char* language;
    std::string bytes;
  };
  const Case cases[] = {{"fr", Catalogue("fr")}, {"de", Bytes(big)}, {"es", Catalogue("es")}};
  for (const Case& c : cases) {
    const std::optional<MoCatalogue> catalogue = MoCatalogue::Read(c.bytes);
    ASSERT_TRUE(catalogue) << c.language;
    ChooseLanguage(c.language);
    for (const char* message : {"Keys of the game:", "the display adapter: {1}", "Back"}) {
      const std::vector<std::string>* forms = catalogue->Find(message);
      ASSERT_NE(forms, nullptr) << message;
      EXPECT_EQ(forms->front(), Tr(message)) << c.language << ": " << message;
    }
    const std::vector<std::string>* bytes = catalogue->Find("{n} byte");
    ASSERT_NE(bytes, nullptr);
    for (const unsigned long n : {0UL, 1UL, 2UL, 7UL}) {
      EXPECT_EQ(FillArguments((*bytes)[catalogue->FormFor(n)], {}, std::to_string(n)),
                TrPlural("{n} byte", "{n} bytes", n))
          << c.language << " " << n;
    }
    EXPECT_EQ(catalogue->Find("no such message"), nullptr);
  }
  ChooseLanguage("");
}

TEST(MoCatalogue, ADamagedCatalogueIsRefused) {
  const std::string good = Catalogue("fr");
  ASSERT_GT(good.size(), 64u);
  // Cut anywhere inside the header and its tables.
  for (std::size_t size = 0; size < 64; ++size) {
    EXPECT_FALSE(MoCatalogue::Read(good.substr(0, size))) << size;
  }
  EXPECT_FALSE(MoCatalogue::Read(good.substr(0, good.size() - 1)));
  std::string magic = good;
  magic[0] = 'X';
  EXPECT_FALSE(MoCatalogue::Read(magic));
  // A count far past the tables, and a string's offset past the end.
  std::string count = good;
  count[11] = '\x7F';
  EXPECT_FALSE(MoCatalogue::Read(count));
  std::string offset = good;
  const auto originals = static_cast<std::size_t>(static_cast<unsigned char>(good[12]));
  offset[originals + 7] = '\x7F';
  EXPECT_FALSE(MoCatalogue::Read(offset));
}

}  // namespace
}  // namespace pp
