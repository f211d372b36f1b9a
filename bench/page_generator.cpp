/*
 * Builds synthetic patent pages and citation search pages as lists of lines, and joins such lines
 * into the bytes of a file. A small generator, started from the seed and the page number, drives
 * the choices, so a page can be made again or out of turn without its neighbours. For a patent
 * page the facts are drawn first; then one function per section appends its lines to a shared
 * PageWriter, and some of them add to the facts. The description comes near the end because it
 * fills what the earlier sections left of the chosen size. One Random is passed by reference
 * through a whole page, so adding, removing or moving a draw changes what follows it.
 */
#include "bench/page_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace bench {

namespace {

// Each step, a shift folded in by xor or a multiplication by an odd constant, can be undone modulo
// 2^64, so two different inputs never give the same output. Zero stays zero.
std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// splitmix64: the same numbers on every platform and library.
class Random {
 public:
  // Any seed will do, zero included, because next() adds its constant before it mixes.
  explicit Random(std::uint64_t seed) : state_(seed) {}
  // The step is odd, so the state runs through all 2^64 values before it repeats.
  std::uint64_t next() { return mix(state_ += 0x9E3779B97F4A7C15ull); }
  // 0 .. n-1
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // lo .. hi
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  // One number is drawn whatever the percentage, so changing a percentage does not by itself shift
  // the later draws. 0 is never true and 100 always is.
  bool chance(int percent) { return below(100) < percent; }
  // lo .. hi (lo > 0), each doubling of the value as likely as the next
  // (page sizes, citation counts). Integer steps only, so every platform gives
  // the same.
  int log_between(int lo, int hi) {
    // Counts the doublings needed to get from lo to hi. For 1 .. 24 the loop stops at 5, because 1
    // << 5 = 32 is the first value not below 24. The shift is done in 64 bits so that it cannot
    // overflow before it passes hi.
    int octaves = 1;
    while (static_cast<long long>(lo) << octaves < hi) ++octaves;
    // Picking the octave first is what favours small values: for 1 .. 24 the ranges 1-2, 2-4, 4-8,
    // 8-16 and 16-24 are equally likely, though the last holds nine values and the first two.
    const int octave = below(octaves);
    // With more than one octave, low stays below hi, because the loop above went on past this
    // shift. With lo == hi there is one octave and the result is lo. A hi below lo is not allowed:
    // between() would get an empty range.
    const int low = lo << octave;
    return between(low, std::min(hi, low * 2));
  }
  // The table size is part of the type, so a table can grow without a change here. An empty table
  // would make below() divide by zero.
  template <std::size_t N>
  std::string_view pick(const std::array<std::string_view, N>& from) {
    // The result is a view into the table. That is fine for the constexpr tables below, which live
    // as long as the program; callers copy it where they need a string.
    return from[static_cast<std::size_t>(below(static_cast<int>(N)))];
  }

 private:
  // The whole state of the generator. Copying a Random would fork the sequence, which is why the
  // functions below take it by reference.
  std::uint64_t state_;
};

constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",
                                                       "May",     "June",     "July",      "August",
                                                       "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// No name may hold a semicolon: person() puts one between last and first name, and
// generate_patent_page() cuts there.
constexpr std::array<std::string_view, 32> kLastNames = {
    "Hawkins", "Albanese", "Lebens",  "Bourn",   "Lemaire", "Kowalski", "Nakamura", "Schmidt",
    "Okafor",  "Lindqvist", "Moreau", "Brennan", "Ferreira", "Tanaka",  "Novak",    "Whitfield",
    "Haddad",  "Ostrowski", "Calder", "Ivanova", "Pereira", "Garnier",  "Yilmaz",   "Thornton",
    "Chen",    "Kim",       "Patel",  "Mueller", "Rossi",   "Andersen", "Suzuki",   "O'Neill"};
constexpr std::array<std::string_view, 20> kFirstNames = {
    "Jeffrey C.", "Michael", "Gary A.",  "Charles T.", "Anna",    "Hiroshi", "Petra",
    "Daniel R.",  "Ingrid",  "Olusegun", "Marie-Claire", "Sean P.", "Luis",   "Kenji",
    "Eva",        "Thomas J.", "Rania",  "Piotr",      "Helen M.", "Irina"};
// Places that many patents share, as the location statistics see them.
constexpr std::array<std::string_view, 16> kUsPlaces = {
    "Redwood City, CA", "Los Gatos, CA",  "Chaska, MN",       "Minnetonka, MN",
    "Apple Valley, MN", "Austin, TX",     "Boulder, CO",      "Cambridge, MA",
    "Ann Arbor, MI",    "Portland, OR",   "Raleigh, NC",      "Madison, WI",
    "San Jose, CA",     "Rochester, NY",  "Eden Prairie, MN", "Santa Clara, CA"};
// The long tail of small places: prefix + suffix + state.
constexpr std::array<std::string_view, 20> kCityPrefixes = {
    "Spring", "Maple", "Oak",   "Cedar", "River", "Lake", "Pine",   "Fair", "Green", "Red",
    "Clear",  "Stone", "Elm",   "Silver", "Glen", "Wood", "Bay",    "Rock", "Sand",  "Mill"};
// Some suffixes begin with a space, so that place() can join prefix and suffix without looking at
// them: "Spring" gives "Springfield" as well as "Spring Falls".
constexpr std::array<std::string_view, 16> kCitySuffixes = {
    "field", "ville", "ton",  "wood",   "dale",  "port", " Falls", " Park",
    " Hills", "burg", "view", "side",   "brook", " Grove", "mont", "haven"};
constexpr std::array<std::string_view, 24> kStates = {"CA", "MN", "TX", "NY", "MA", "WA", "IL", "OH",
                                                      "PA", "MI", "NJ", "CO", "OR", "NC", "GA", "FL",
                                                      "WI", "AZ", "VA", "MD", "IN", "UT", "CT", "MO"};
// City and country code of foreign inventors and assignees.
constexpr std::array<std::string_view, 24> kForeignPlaces = {
    "Tokyo, JP",     "Osaka, JP",     "Kawasaki, JP",  "Yokohama, JP", "Munich, DE",    "Stuttgart, DE",
    "Erlangen, DE",  "Gottingen, DE", "Lyons, FR",     "Paris, FR",    "Eindhoven, NL", "Den Haag, NL",
    "Uppsala, SE",   "Stockholm, SE", "Seoul, KR",     "Suwon-si, KR", "Zurich, CH",    "Basel, CH",
    "Haifa, IL",     "Cambridge, GB", "Shenzhen, CN",  "Beijing, CN",  "Toronto, CA",   "Taipei, TW"};
constexpr std::array<std::string_view, 16> kCompanyWords = {
    "Northfield", "Kessler",  "Hanaoka", "Brightwater", "Meridian", "Aster",   "Coastal", "Verano",
    "Lumen",      "Orchard",  "Granite", "Halcyon",     "Pioneer",  "Summit",  "Vector",  "Zenith"};
constexpr std::array<std::string_view, 12> kCompanyKinds = {
    "Instruments", "Optical", "Electric", "Systems",  "Polymers", "Medical Devices",
    "Semiconductor", "Robotics", "Tooling", "Data Networks", "Chemical", "Technologies"};
constexpr std::array<std::string_view, 8> kCompanyForms = {
    "Inc.", "Corporation", "LLC", "GmbH", "Co., Ltd.", "AG", "Ltd.", "Company"};
constexpr std::array<std::string_view, 10> kFirms = {
    "Blakely, Sokoloff, Taylor & Zafman LLP", "Schwegman, Lundberg & Woessner",
    "Merchant & Gould P.C.",                          "Fish & Richardson P.C.",
    "Harness, Dickey & Pierce, P.L.C.",     "Knobbe, Martens, Olson & Bear LLP",
    "Oblon, Spivak, McClelland, Maier & Neustadt",
    "Finnegan, Henderson, Farabow",         "Kenyon & Kenyon",
    "Sughrue Mion, PLLC"};
constexpr std::array<std::string_view, 10> kCountries = {"JP", "DE", "FR", "GB", "KR", "NL", "SE", "CH", "EP", "WO"};
// Keep the words in lower-case ASCII, because titles are capitalised by arithmetic on their first
// letter. Word length also decides how far text_of_size() can overshoot.
constexpr std::array<std::string_view, 40> kWords = {
    "method",     "apparatus", "system",    "device",     "synchronizing", "optical",  "signal",
    "assembly",   "controller", "data",     "network",    "sensor",        "housing",  "portable",
    "cleaning",   "widgets",   "circuit",   "substrate",  "layer",         "polymer",  "composition",
    "inspection", "image",     "module",    "interface",  "wireless",      "coupling", "valve",
    "fluid",      "thermal",   "process",   "memory",     "array",         "surface",  "rotating",
    "member",     "frame",     "light",     "detecting",  "selective"};
constexpr std::array<std::string_view, 8> kHeadings = {
    "FIELD OF THE INVENTION", "BACKGROUND OF THE INVENTION", "SUMMARY OF THE INVENTION",
    "BRIEF DESCRIPTION OF THE DRAWINGS", "DETAILED DESCRIPTION", "EXAMPLE", "TABLE 1", "CLAIMS"};
constexpr std::array<std::string_view, 8> kIntSections = {"G06F", "G01N", "H04N", "C12Q",
                                                          "A61M", "G06K", "H05K", "B65D"};
constexpr std::array<std::string_view, 8> kCpcSections = {"G06F", "Y10S", "G01N", "G06T",
                                                          "H04L", "C12Q", "A61B", "B29C"};
constexpr std::array<std::string_view, 6> kJournals = {"IEEE Trans. on Instrumentation", "J. Appl. Phys.",
                                                       "Proc. SPIE", "Nucleic Acids Research",
                                                       "Communications of the ACM", "Applied Optics"};

// Walks the digits from the right and puts a comma in front after each third one, if another digit
// follows: 3930271 becomes "3,930,271", and 100 stays as it is. The number must not be negative,
// since the minus sign would be counted as a digit.
std::string thousands(long long n) {
  std::string digits = std::to_string(n);
  std::string out;
  int count = 0;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (count > 0 && count % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), *it);
    ++count;
  }
  return out;
}

// Gives exactly `words` words with single spaces between them and no full stop. Callers that
// capitalise the first letter must ask for at least one word, since zero gives an empty string.
std::string sentence(Random& random, int words) {
  std::string out;
  for (int i = 0; i < words; ++i) {
    if (i > 0) out += ' ';
    out += random.pick(kWords);
  }
  return out;
}

// Words up to about `bytes` characters, ending with a full stop.
std::string text_of_size(Random& random, std::size_t bytes) {
  // The first word is added without a check, so the result is never empty, even for a size of 1.
  std::string out = std::string(random.pick(kWords));
  // The 2 leaves room for a space and the full stop, but not for the word itself. A pass can start
  // at bytes - 3 and add a space and 13 letters, so with the full stop the text may end 12
  // characters over.
  while (out.size() + 2 < bytes) {
    out += ' ';
    out += random.pick(kWords);
  }
  out += '.';
  return out;
}

// The form is "Hawkins; Gary A.", with the last name up to the semicolon.
std::string person(Random& random) {
  return std::string(random.pick(kLastNames)) + "; " + std::string(random.pick(kFirstNames));
}

// City and code are kept apart because the page writers put markup, or even a line end, between
// them.
struct Place {
  std::string city;
  std::string code;  // state of a U.S. place, country of a foreign one
  // Decides whether the code is printed in bold, which is how the pages tell a country from a
  // state. The code alone is not enough: "CA" stands in both tables.
  bool foreign = false;
};

// A few places are shared by many patents; most are seen a few times only.
Place place(Random& random, int foreign_percent) {
  // The percentage is the caller's, so that inventors and assignees can have different shares of
  // foreign places.
  if (random.chance(foreign_percent)) {
    // Cuts at the first comma and skips the space behind it: "Tokyo, JP" gives "Tokyo" and "JP". A
    // table entry without ", " would break the cut.
    std::string_view both = random.pick(kForeignPlaces);
    return {std::string(both.substr(0, both.find(','))), std::string(both.substr(both.find(',') + 2)), true};
  }
  // Of the U.S. places 40 in 100 come from the 16 shared ones. The other 60 are spread over 20 *
  // 16 * 24 = 7680 combinations, so that one of them seldom comes twice.
  if (random.chance(40)) {
    std::string_view both = random.pick(kUsPlaces);
    return {std::string(both.substr(0, both.find(','))), std::string(both.substr(both.find(',') + 2)), false};
  }
  return {std::string(random.pick(kCityPrefixes)) + std::string(random.pick(kCitySuffixes)),
          std::string(random.pick(kStates)), false};
}

std::string company(Random& random) {
  return std::string(random.pick(kCompanyWords)) + " " + std::string(random.pick(kCompanyKinds)) + " " +
         std::string(random.pick(kCompanyForms));
}

// Gives "345/12", or in one case of five a form with a decimal part such as "345/12.7".
std::string us_class(Random& random) {
  std::string cls = std::to_string(random.between(2, 720)) + "/" + std::to_string(random.between(1, 999));
  if (random.chance(20)) cls += "." + std::to_string(random.between(1, 99));
  return cls;
}

std::string int_class(Random& random) {
  return std::string(random.pick(kIntSections)) + " " + std::to_string(random.between(1, 99)) + "/" +
         std::to_string(random.between(0, 99));
}

std::string cpc_class(Random& random) {
  return std::string(random.pick(kCpcSections)) + " " + std::to_string(random.between(1, 99)) + "/" +
         std::to_string(random.between(0, 99999));
}

// A patent number as the services print it: mostly seven digits with commas,
// some eight-digit ones and reissue, plant and design numbers.
std::string printed_patent_number(Random& random) {
  // One draw is cut into bands: 0-2 reissue, 3-4 plant, 5-7 design, 8-14 eight digits and 15-99
  // seven digits, which makes 3, 2, 3, 7 and 85 in 100. The tests must stay in rising order, as
  // each relies on the ones before it having failed.
  const int kind = random.below(100);
  if (kind < 3) return "RE" + thousands(random.between(30000, 46000));
  if (kind < 5) return "PP" + thousands(random.between(10000, 25000));
  if (kind < 8) return "D" + thousands(random.between(300000, 800000));
  if (kind < 15) return thousands(random.between(10000000, 10999999));
  return thousands(random.between(3930271, 9999999));
}

// Letters in front are kept, so "RE31,234" becomes "RE31234".
std::string without_commas(const std::string& number) {
  std::string out;
  for (char c : number) {
    if (c != ',') out += c;
  }
  return out;
}

// Collects the lines of a page and keeps the running size that add_description() subtracts from
// its target. Lines must come in through add(); one pushed straight into `lines` would be missing
// from `bytes`.
struct PageWriter {
  std::vector<std::string> lines;
  std::size_t bytes = 0;  // with one line end byte per line, as in the .htm page
  void add(std::string line) {
    // The size has to be read before the line is moved away.
    bytes += line.size() + 1;
    lines.push_back(std::move(line));
  }
};

// `number_digits` must be plain digits without commas: it goes into a link as it stands and is
// parsed as a number for BUF8.
void add_head(PageWriter& out, const std::string& title_number, const std::string& number_digits, int year) {
  out.add("<HTML>");
  out.add("<HEAD>");
  out.add("<BASE target=\"_top\">");
  out.add("<TITLE>United States Patent: " + title_number + "</TITLE></HEAD>");
  out.add("<!-BUF1=" + number_digits);
  out.add("BUF7=" + std::to_string(year));
  // The remainder plus 10000 gives five digits whatever the number: for 3930271 it is 60271 +
  // 10000 = 70271.
  out.add("BUF8=" + std::to_string(10000 + std::stoll(number_digits) % 90000));
  out.add("BUF9=/1/");
  out.add("BUF51=6");
  out.add("-->");
  out.add("<BODY bgcolor=\"#FFFFFF\">");
  out.add("<A name=\"top\"></A>");
  out.add("<CENTER>");
  out.add("<IMG src=\"/netaicon/PTO/patfthdr.gif\" alt=\"[US Patent & Trademark Office, Patent Full Text and Image Database]\">");
  out.add("<BR>");
  out.add("<TABLE>");
  out.add("<TR><TD align=\"center\">");
  for (std::string_view page : {"index.html", "search-bool.html", "search-adv.htm", "srchnum.htm", "help/help.htm"})
    out.add("<A href=\"/netahtml/PTO/" + std::string(page) +
            "\"><IMG src=\"/netaicon/PTO/button.gif\" alt=\"[Button]\" border=\"0\" valign=\"middle\"></A>");
  out.add("</TD></TR>");
  out.add("<TR><TD align=\"center\">");
  out.add("<A href=\"#bottom\"><IMG src=\"/netaicon/PTO/bottom.gif\" alt=\"[Bottom]\" valign=\"middle\" border=\"0\"></A>");
  out.add("</TD></TR>");
  out.add("   <TR><TD align=\"center\">");
  out.add("   <A href=\"/vision-service/ShoppingCart_P/AddToShoppingCart?docNumber=" + number_digits +
          "&backUrl1=%2Fnetacgi%2Fnph-Parser%3FSect1%3DPTO1%26Sect2%3DHITOFF%26d%3DPALL%26p%3D1\">");
  out.add("   <IMG border=\"0\" src=\"/netaicon/PTO/order.gif\" valign=\"middle\" alt=\"[Add to Shopping Cart]\"></A>");
  out.add("   </TD></TR>");
  out.add("</TABLE>");
  out.add("</CENTER>");
  out.add("<TABLE width=\"100%\">");
  out.add("<TR><TD align=\"left\" width=\"50%\">&nbsp;</TD>");
  out.add("<TD align=\"right\" valign=\"bottom\" width=\"50%\"><FONT size=\"-1\">( <STRONG>1</STRONG></FONT> "
          "<FONT size=-2>of</FONT> <STRONG><FONT size=-1>1</STRONG> )</FONT></TD></TR></TABLE>");
  out.add("<HR>");
}

// The date line stands five lines above the title's "+1\">" line.
void add_number_date_title(PageWriter& out, Random& random, PatentFacts& facts, const std::string& body_number,
                           const std::string& first_inventor) {
  out.add("   <TABLE width=\"100%\">");
  out.add("   <TR>\t<TD align=\"left\" width=\"50%\"><b>United States Patent </b></TD>");
  out.add("   <TD align=\"right\" width=\"50%\"><b><A Name=h1 HREF=#h0></A><A  HREF=#h2></A><B><I></I></B>" +
          body_number + "</b></TD>");
  out.add("   </TR>");
  out.add("     <TR><TD align=\"left\" width=\"50%\"><b>");
  out.add("         " + first_inventor);
  // The comma begins the line after the name, so the name line itself holds nothing but spaces and
  // the last name.
  out.add(facts.inventors > 1 ? ", &nbsp; et al.</b>" : "</b>");
  out.add("     </TD>");
  out.add("     <TD align=\"right\" width=\"50%\"> <b>");
  out.add("     " + facts.date);
  out.add("</b></TD>");
  out.add("     </TR>");
  out.add("     </TABLE>");
  out.add("       <HR>");
  // At least three words, so there is a first letter to capitalise below.
  std::string first = sentence(random, random.between(3, 7));
  std::string second = sentence(random, random.between(2, 6));
  first[0] = static_cast<char>(first[0] - 'a' + 'A');
  // Half of the pages spread the title over two lines and the others set its second part in
  // italics on one line, so a reader of the pages meets both forms. The extra line comes after the
  // "+1\">" line and so leaves the distance to the date line alone.
  if (random.chance(50)) {
    out.add("       <FONT size=\"+1\"> " + first);
    out.add("     " + second);
  } else {
    out.add("       <FONT size=\"+1\"> " + first + " <I>" + second + "</I>");
  }
  // Stored without markup and line break, the same for both layouts, as the title that should be
  // read back from the page.
  facts.title = first + " " + second;
  out.add("</FONT><BR>");
}

// Writes 2 to 14 sentences, one a line; the first also carries the opening tag and is indented
// further.
void add_abstract(PageWriter& out, Random& random) {
  out.add("       <BR><CENTER><b>Abstract</b></CENTER>");
  int lines = random.between(2, 14);
  for (int i = 0; i < lines; ++i) {
    std::string line = sentence(random, random.between(9, 13)) + ".";
    out.add(i == 0 ? "       <p>" + line : "     " + line);
  }
  out.add("</p>");
  out.add("       <HR>");
}

// Every inventor on one line: «<B>name</B> (city, ST)» for a U.S. inventor,
// «<B>name</B> (city, <B>CC</B>)» for a foreign one, later ones after «<B>, ».
void add_inventors(PageWriter& out, Random& random, const std::vector<std::string>& inventors) {
  // Drawn once per page, so that the inventors of one patent tend to come from the same side:
  // three pages in ten are mostly foreign, the rest mostly U.S. On average 0.3 * 80 + 0.7 * 10 =
  // 31 in 100 inventors are foreign.
  const int foreign_percent = random.chance(30) ? 80 : 10;
  std::string line = " ";
  for (std::size_t i = 0; i < inventors.size(); ++i) {
    const Place where = place(random, foreign_percent);
    line += (i == 0 ? "<B>" : "<B>, ") + inventors[i] + "</B> (" + where.city + ", " +
            (where.foreign ? "<B>" + where.code + "</B>" : where.code) + ")";
  }
  // The table opened here stays open for the assignee rows and the application rows.
  // add_application() closes it, so these three sections must follow one another.
  out.add("<TABLE width=\"100%\"> <TR> <TH scope=\"row\" valign=\"top\" align=\"left\" width=\"10%\">Inventors:</TH> "
          "<TD align=\"left\" width=\"90%\">");
  out.add(line + " </TD> </TR>");
}

// One group of four lines per assignee: name, place, country, closing line.
void add_assignees(PageWriter& out, Random& random, int groups) {
  // Without assignees the whole row is left out, heading included, and the application rows follow
  // the inventors directly.
  if (groups == 0) return;
  out.add("<TR> <TH scope=\"row\" valign=\"top\" align=\"left\" width=\"10%\">Assignee:</TH>");
  out.add("<TD align=\"left\" width=\"90%\">");
  // An empty line before the first group and another after the last one frame the groups, so the
  // lines between them number four times the assignees.
  out.add("");
  for (int i = 0; i < groups; ++i) {
    // The share of foreign assignees is fixed at 20 in 100 and does not follow the one drawn for
    // the inventors.
    const Place where = place(random, 20);
    out.add("<B>" + company(random) + "</B>");
    out.add(" (" + where.city + ", ");
    out.add((where.foreign ? "<B>" + where.code + "</B>" : where.code) + ")");
    out.add("<BR>");
  }
  out.add("");
  out.add("</TD>");
  out.add("</TR>");
}

// Application number and filing date come from the facts, while the family number is drawn here
// and kept nowhere. The last line closes the table that add_inventors() opened.
void add_application(PageWriter& out, Random& random, PatentFacts& facts) {
  out.add("       <TR><TH scope=\"row\" valign=\"top\" align=\"left\" width=\"10%\" nowrap>Family ID:");
  out.add("       </TD><TD align=\"left\" width=\"90%\">");
  out.add("       <b>" + std::to_string(random.between(10000000, 49999999)));
  out.add("</b></TD></TR>");
  out.add("       <TR><TH scope=\"row\" valign=\"top\" align=\"left\" width=\"10%\" nowrap>Appl. No.:");
  out.add("       </TH><TD align=\"left\" width=\"90%\">");
  out.add("       <b> " + facts.application_number + "</b></TD></TR>");
  out.add("       <TR><TH scope=\"row\" valign=\"top\" align=\"left\" width=\"10%\">Filed:");
  out.add("       </TH><TD align=\"left\" width=\"90%\">");
  out.add("       <b>" + facts.filed + "</b></TD></TR>");
  out.add("     </TABLE>");
}

// Writes one priority entry, dated the year before `year`. Its date, country and number are not
// stored, so the facts tell no more than that the section is there.
void add_priority(PageWriter& out, Random& random, int year) {
  out.add("<CENTER><b>Foreign Application Priority Data</b></CENTER> <hr align=\"center\" width=\"30%\"> "
          "<TABLE width=\"100%\"> <TR><TH scope=\"col\"></TH><TD></TD><TD></TD><TH scope=\"col\"></TH><TD></TD></TR> "
          "<TR><TD align=\"center\">");
  std::string_view country = random.pick(kCountries);
  out.add(std::string(random.pick(kShortMonths)) + " " + std::to_string(random.between(1, 28)) + ", " +
          std::to_string(year - 1));
  out.add("[" + std::string(country) + "]</TD><TD></TD><TD></TD><TD align='left'>");
  out.add(std::to_string(year - 1) + "-" + std::to_string(random.between(100000, 999999)) +
          "</TD></TR><TR><TD align=center>");
  out.add("</TD></TR> </TABLE>");
}

// Draws the numbers of classes here and stores them in the facts, so these counts are not valid
// before this call. The classes themselves are independent draws and may repeat.
void add_classes(PageWriter& out, Random& random, PatentFacts& facts) {
  facts.us_classes = random.log_between(1, 24);
  facts.cpc_classes = random.log_between(1, 30);
  facts.int_classes = random.log_between(1, 8);
  std::string us = "<B>" + us_class(random) + "</B>";
  // Starts one below the count, because the first class is already there in bold. With a count of
  // 3, one bold class is followed by two plain ones; log_between() starts at 1, so the bold one is
  // never too many.
  for (int i = facts.us_classes - 1; i > 0; --i) us += "; " + us_class(random);
  std::string cpc;
  // The test for an empty string puts the separator between the entries and not before the first
  // one.
  for (int i = facts.cpc_classes; i > 0; --i)
    cpc += (cpc.empty() ? "" : "; ") + cpc_class(random) + "&nbsp(20130101)";
  std::string intl;
  for (int i = facts.int_classes; i > 0; --i)
    intl += (intl.empty() ? "" : "; ") + int_class(random) + "&nbsp(20060101)";
  std::string search;
  // Here the separator also stands before the first entry, unlike in the class lists above. The
  // number of entries is not kept in the facts. The loop draws it once, in its first part.
  for (int i = random.log_between(1, 40); i > 0; --i) search += " ;" + us_class(random);
  out.add("<p> <TABLE width=\"100%\"> <TR><TD valign=\"top\" align=\"left\" width=\"30%\"><b>Current U.S. Class:</b></TD>");
  out.add("       <TD valign=\"top\" align=\"right\" width=\"70%\">" + us + " </TD></TR>");
  out.add("       <TR><TD valign=\"top\" align=\"left\" width=\"30%\"><b>Current CPC Class: </b></TD>");
  out.add("       <TD valign=\"top\" align=\"right\" width=\"70%\">" + cpc + "</TD></TR>");
  out.add("         <TR><TD valign=\"top\" align=\"left\" width=\"30%\"><b>Current International Class: </b></TD>");
  out.add("         <TD valign=\"top\" align=\"right\" width=\"70%\">" + intl + "</TD></TR>");
  out.add("       <TR><TD valign=\"top\" align=\"left\" width=\"30%\"><b>Field of Search: </b></TD>");
  out.add("       <TD align=\"right\" valign=\"top\" width=\"70%\">");
  out.add("       ");
  out.add(search);
  out.add("       </TD></TR>");
  out.add("     </TABLE>");
}

// Writes up to three lists, whose sizes were fixed by draw_counts(). A list of size zero leaves
// out its heading and table too. The facts are only read here.
void add_references(PageWriter& out, Random& random, const std::string& number_digits, const PatentFacts& facts) {
  out.add("<HR><CENTER><b>References Cited  <A href=\"/netacgi/nph-Parser?Sect1=PTO2&Sect2=HITOFF&p=1&u=%2Fnetahtml%2F"
          "search-adv.htm&r=0&f=S&l=50&d=PALL&Query=ref/" + number_digits +
          "\">[Referenced By]</A></b></CENTER>       <HR>");
  if (facts.us_references > 0) {
    out.add("       <CENTER><b>U.S. Patent Documents</b></CENTER>");
    out.add("<TABLE width=\"100%\"> <TR><TH scope=\"col\" width=\"33%\"></TH> <TH scope=\"col\" width=\"33%\"></TH> "
            "<TH scope=\"col\" width=\"34%\"></TH></TR> <TR> <TD align=\"left\">");
    // Each cited patent takes three lines: number, date and name. The name line already opens the
    // row of the next one, so the closing lines after the loop end a row that has no content.
    for (int i = facts.us_references; i > 0; --i) {
      // Citations of earlier patents stay at or below 7999999, those of patents from 2010 on may
      // go up to 9999999. There is no comma in the number, since the link uses the same string.
      std::string cited = std::to_string(random.between(3000000, facts.year < 2010 ? 7999999 : 9999999));
      out.add("<a href=\"/netacgi/nph-Parser?Sect2=PTO1&Sect2=HITOFF&p=1&u=%2Fnetahtml%2FPTO%2Fsearch-bool.html&r=1&f=G"
              "&l=50&d=PALL&RefSrch=yes&Query=PN%2F" + cited + "\">" + cited + "</a></TD><TD align =left>");
      out.add(std::string(random.pick(kMonths)) + " " + std::to_string(random.between(1955, facts.year)) +
              "</TD><TD align=left>");
      out.add(std::string(random.pick(kLastNames)) + (random.chance(60) ? " et al." : "") +
              "</TD></TR><TR><TD align=left>");
    }
    out.add("</TD>");
    out.add("</TR> </TABLE>");
  }
  if (facts.foreign_references > 0) {
    out.add("       <CENTER><b>Foreign Patent Documents</b></CENTER>");
    out.add("<TABLE width=\"100%\"> <TR><TD></TD><TH scope=\"col\"></TH> <TD></TD><TH scope=\"col\"></TH> <TD></TD>"
            "<TH scope=\"col\"></TH></TR> <TR> <TD align=\"left\">");
    // Again three lines each, with number, date and country in that order on the page, though the
    // country is drawn first.
    for (int i = facts.foreign_references; i > 0; --i) {
      std::string_view country = random.pick(kCountries);
      out.add("</TD><TD align=left>" + std::to_string(random.between(100000, 9999999)) + "</TD><TD></TD><TD align=left>");
      out.add(std::string(random.pick(kShortMonths)) + " " + std::to_string(random.between(1970, facts.year)) +
              "</TD><TD></TD><TD align=left>");
      out.add(std::string(country) + "</TD></TR><TR><TD align=left>");
    }
    // The empty line ends the cited documents of both kinds.
    out.add("");
    // The row and table are not closed here. Their end is written just once further down: on a
    // line of its own if no other references follow, otherwise at the start of the first of them.
    out.add("</TD>");
  }
  // The foreign table's last line also opens the other references.
  const std::string foreign_end = facts.foreign_references > 0 ? "</TR> </TABLE> " : "";
  if (facts.foreign_references > 0 && facts.other_references == 0) out.add("</TR> </TABLE>");
  const int count = facts.other_references;
  // Each reference is one line. The break after a reference stands at the start of the next line,
  // so a reference ends where its line does, apart from the last one, which carries the closing
  // tags. A single reference gets both the heading and the closing tags.
  for (int i = 0; i < count; ++i) {
    std::string line = i == 0 ? foreign_end + "<TABLE width=\"90%\"> <BR> <CENTER><b>Other References</b></CENTER> "
                                              "<TR><TD><align=\"left\"><BR>"
                              : ".<BR>";
    line += std::string(random.pick(kLastNames)) + " et al., \"" + sentence(random, random.between(4, 40)) + "\", " +
            std::string(random.pick(kJournals)) + ", vol. " + std::to_string(random.between(1, 90)) + ", pp. " +
            std::to_string(random.between(1, 900)) + " (" + std::to_string(random.between(1970, facts.year)) + ").";
    if (i == count - 1) line += " </TD></TR> </TABLE> <BR>";
    out.add(line);
  }
}

void add_examiners(PageWriter& out, PatentFacts& facts) {
  out.add("       <i>Primary Examiner:</i>  " + facts.primary_examiner);
  // Without an assistant the line is missing altogether, so the attorney line moves up by one.
  if (facts.has_assistant) out.add("       <i>Assistant Examiner:</i>  " + facts.assistant_examiner);
  out.add("<BR>");
  out.add("       <i>Attorney, Agent or Firm:</i> <coma>" + facts.attorney);
  out.add("<BR>");
  out.add("       <HR>");
}

// The heading and the start of claim 1 share one line, so the loop begins with claim 2. The number
// of claims is drawn here, with few more likely than many, and is not kept in the facts.
void add_claims(PageWriter& out, Random& random) {
  out.add("<CENTER><b><i>Claims</b></i></CENTER> <HR> <BR><BR>What is claimed is: <BR><BR>1.  A " +
          sentence(random, 14) + ", said " + sentence(random, 3) + " comprising:");
  int claims = random.log_between(1, 40);
  for (int claim = 2; claim <= claims; ++claim) {
    // A claim refers back to an earlier one: claim 2 can name nothing but claim 1, claim 5 one of
    // 1 to 4.
    out.add("<BR><BR>" + std::to_string(claim) + ".  The " + sentence(random, 3) + " as claimed in claim " +
            std::to_string(random.between(1, claim - 1)) + " wherein said " + sentence(random, random.between(8, 40)) +
            ".");
    // A paragraph that begins like a claim but has no number, so that line starts alone do not
    // give the number of claims.
    if (random.chance(30)) out.add("<BR><BR>" + sentence(random, random.between(10, 30)) + ";  and");
  }
  out.add("<HR>");
}

// Fills the page up to about `lines` lines and `bytes` bytes: paragraphs of
// varying length around what is left per line, some headings and table rows.
void add_description(PageWriter& out, Random& random, std::size_t lines, std::size_t bytes) {
  // Added before the sizes below are read, so this line is already counted in them.
  out.add("<CENTER><b><i>Description</b></i></CENTER>");
  // The eight lines that add_tail() writes, and below an allowance for their bytes. Both must
  // follow a change to that function, or pages miss their target size.
  constexpr std::size_t kTailLines = 8;
  constexpr std::size_t kTailBytes = 220;
  // The sizes are unsigned, so the comparison comes before the subtraction, which would otherwise
  // wrap to a huge number. With a target of 500 and 180 lines written, 500 - 180 - 8 = 312 are
  // left. At least 20 are written even when the earlier sections used up the target.
  std::size_t left_lines = std::max<std::size_t>(20, lines > out.lines.size() + kTailLines
                                                         ? lines - out.lines.size() - kTailLines
                                                         : 0);
  std::size_t left_bytes = bytes > out.bytes + kTailBytes ? bytes - out.bytes - kTailBytes : 0;
  // Gives each remaining line at least 24 bytes on average. A page whose references already took
  // the bytes therefore grows beyond its target instead of ending in empty lines.
  left_bytes = std::max(left_bytes, left_lines * 24);
  for (; left_lines > 0; --left_lines) {
    // Worked out anew for each line from what is left, so a long line makes the later ones shorter
    // and the total stays near the target.
    const std::size_t average = left_bytes / left_lines;
    std::string line;
    if (random.chance(3)) {
      line = "<BR><BR>" + std::string(random.pick(kHeadings));
    } else {
      // Spreads the length from half the average to one and a half times it: 50 to 150 for an
      // average of 100. An average of zero is allowed, as the + 1 keeps the argument of below()
      // positive.
      const std::size_t wanted = average / 2 + static_cast<std::size_t>(random.below(static_cast<int>(average) + 1));
      // The 10 taken off makes room for the eight characters of the two tags and for the line end.
      // When nothing is left over, a size of 1 still gives one word and a full stop.
      line = "<BR><BR>" + text_of_size(random, wanted > 10 ? wanted - 10 : 1);
    }
    // Stops at zero instead of wrapping. The loop then goes on with one-word lines, so the number
    // of lines holds even when the bytes have run out. The size is read here because the line is
    // moved away next.
    left_bytes = left_bytes > line.size() + 1 ? left_bytes - line.size() - 1 : 0;
    out.add(std::move(line));
  }
}

void add_tail(PageWriter& out) {
  out.add("<BR><BR><CENTER><b>* * * * *</b></CENTER>");
  out.add("<HR>");
  out.add("<A name=\"bottom\"></A>");
  out.add("<CENTER>");
  out.add("<A href=\"#top\"><IMG src=\"/netaicon/PTO/top.gif\" alt=\"[Top]\" valign=\"middle\" border=\"0\"></A>");
  out.add("</CENTER>");
  out.add("</BODY>");
  out.add("</HTML>");
}

// How many inventors, assignees and references a patent names: mostly a few,
// now and then many.
void draw_counts(Random& random, PatentFacts& facts) {
  // Never zero, which matters because generate_patent_page() takes the first inventor for the head
  // of the page.
  facts.inventors = random.chance(90) ? random.between(1, 4) : random.log_between(5, 20);
  // The nested choices multiply: 12 in 100 have no assignee, 0.88 * 0.9 = 79 in 100 have one and
  // about 9 in 100 have two to four. The lines below are built the same way, with the last branch
  // as the long tail.
  facts.assignees = random.chance(12) ? 0 : random.chance(90) ? 1 : random.between(2, 4);
  facts.us_references = random.chance(4) ? 0 : random.chance(85) ? random.between(1, 30) : random.log_between(31, 200);
  facts.foreign_references = random.chance(55) ? 0 : random.chance(85) ? random.between(1, 10) : random.log_between(11, 40);
  facts.other_references = random.chance(40) ? 0 : random.chance(85) ? random.between(1, 12) : random.log_between(13, 60);
}

// Draws the facts that do not depend on the page text. Title, patent number and class counts are
// still missing afterwards and are filled in while the page is made.
PatentFacts make_facts(Random& random) {
  PatentFacts facts;
  facts.year = random.between(1976, 2015);
  // Days end at 28, so the date exists in each month without a look at the month or at leap years.
  facts.date = std::string(random.pick(kMonths)) + " " + std::to_string(random.between(1, 28)) + ", " +
               std::to_string(facts.year);
  facts.application_number = std::to_string(random.between(8, 13)) + "/" + thousands(random.between(100000, 999999));
  // Filed one to four calendar years earlier, so the filing date is before the patent's date
  // whatever the months are.
  facts.filed = std::string(random.pick(kMonths)) + " " + std::to_string(random.between(1, 28)) + ", " +
                std::to_string(facts.year - random.between(1, 4));
  facts.has_priority = random.chance(35);
  facts.has_assistant = random.chance(40);
  facts.primary_examiner = person(random);
  if (facts.has_assistant) facts.assistant_examiner = person(random);
  facts.attorney = std::string(random.pick(kFirms));
  draw_counts(random, facts);
  return facts;
}

// Shared by the page with hits and the page without. These pages have no target size, so plain
// lines do without a PageWriter.
void add_results_head(std::vector<std::string>& lines, const std::string& cited) {
  lines.push_back("<HTML>");
  lines.push_back("<HEAD>");
  lines.push_back("<TITLE>Patent Database Search Results: REF/" + cited + " in US Patent Collection</TITLE>");
  for (std::string_view line : {
           "<script language=\"JavaScript\">",
           "function unesc() {",
           "      srchForm.Query.value = unescape(srchForm.Query.value);",
           "}",
           "</script>",
           "</HEAD>",
           "<BODY BGCOLOR=\"#FFFFFF\" onload=\"decod()\">",
           "<center>",
           "<IMG SRC=\"/netaicon/PTO/patfthdr.gif\" alt=\"[US Patent & Trademark Office, Patent Full Text and Image "
           "Database]\">",
           "<br>",
           "<a name=\"top\">",
           "<table>",
           "<tr><td>",
           "<a href=\"/netahtml/PTO/index.html\"><img src=\"/netaicon/PTO/home.gif\" alt=\"[Home]\" border=\"0\"></a>",
           "<a href=\"/netahtml/PTO/search-bool.html\"><img src=\"/netaicon/PTO/boolean.gif\" alt=\"[Boolean Search]\" "
           "border=\"0\"></a>",
           "</td></tr>",
           "</table>",
           "</center>",
           "<p>",
           "<i>Searching US Patent Collection...</i><BR></p>",
       }) {
    lines.emplace_back(line);
  }
}

void add_refine_form(std::vector<std::string>& lines, const std::string& cited) {
  lines.push_back("<form name=\"refine\" action=\"/netacgi/nph-Parser\" method=\"GET\">");
  for (std::string_view field : {"\"Sect1\" VALUE=\"PTO2\"", "\"Sect2\" VALUE=\"HITOFF\"", "\"p\" VALUE=\"1\"",
                                 "\"r\" VALUE=\"0\"", "\"f\" VALUE=\"S\"", "\"l\" VALUE=\"50\"", "\"d\" VALUE=\"PTXT\""})
    lines.push_back("    <INPUT TYPE=\"HIDDEN\" NAME=" + std::string(field) + ">");
  lines.push_back("<INPUT type=\"submit\" name=\"Refine\" value=\"Refine Search\" onclick=\"clicked=true;\">");
  lines.push_back("<INPUT size=50 name=\"Query\" value=\"REF/" + cited + "\" title=\"Query\">");
  lines.push_back("</FORM>");
}

// Used by the page with hits alone; no_match_page() writes its own, shorter end.
void add_results_foot(std::vector<std::string>& lines) {
  lines.push_back("<HR>");
  lines.push_back("<A NAME=\"bottom\"></A>");
  lines.push_back("<center>");
  lines.push_back("<a href=\"/netahtml/PTO/index.html\"><img src=\"/netaicon/PTO/home.gif\" alt=\"[Home]\" "
                  "border=\"0\"></a>");
  lines.push_back("</center>");
  lines.push_back("</BODY>");
  lines.push_back("</HTML>");
}

// Six lines a hit; the first, the hit line and the title line hold "top>".
std::vector<std::string> results_page(Random& random, const CitationFacts& facts) {
  // Expects `count`, `citing` and `citing_printed` to be filled, the last two with the same
  // length. `count` is the total found and `listed` the part shown on this page.
  const std::string& cited = facts.cited_number;
  const int listed = static_cast<int>(facts.citing.size());
  std::vector<std::string> lines;
  add_results_head(lines, cited);
  lines.push_back("<B>Results of Search in US Patent Collection db for:<BR> <span id=\"srchtext\">REF/" + cited +
                  "</span></B>: " + std::to_string(facts.count) + " patents.");
  lines.push_back("<BR><I>Hits <strong>1</strong> through <strong>" + std::to_string(listed));
  lines.push_back("</strong> out of <strong>" + std::to_string(facts.count) + "</strong>");
  lines.push_back("</I><p>");
  lines.push_back("");
  // The button for more hits appears only if some are not listed, so a page with exactly 50 hits
  // has none.
  if (facts.count > listed) {
    lines.push_back("<form method=\"GET\" action=\"/netacgi/nph-Parser\"><INPUT TYPE=\"HIDDEN\" NAME=\"Query\" "
                    "VALUE=\"REF/" + cited + "\"><INPUT TYPE=\"SUBMIT\" VALUE=\"Next 50 Hits\"></form>");
  }
  lines.push_back("<BR>");
  add_refine_form(lines, cited);
  lines.push_back("<TABLE><TR><TD></TD><TH scope=\"col\">PAT. NO.</TH><TD></TD><TH scope=\"col\">Title</TH></TR>");
  // Hits are numbered from 1 as printed, hence the i - 1 for the index. 50 listed hits make 300
  // lines.
  for (int i = 1; i <= listed; ++i) {
    // Number and title of a hit link to the same place; the hit is told by its position `r`, not
    // by its patent number.
    const std::string link = "/netacgi/nph-Parser?Sect1=PTO2&Sect2=HITOFF&u=%2Fnetahtml%2FPTO%2Fsearch-adv.htm&r=" +
                             std::to_string(i) + "&p=1&f=G&l=50&d=PTXT&S1=" + cited + ".UREF.&OS=REF/" + cited +
                             "&RS=REF/" + cited;
    lines.push_back("<TR><TD valign=top>" + std::to_string(i) + "</TD>");
    lines.push_back("<TD valign=top><A  HREF=" + link + ">" + facts.citing_printed[static_cast<std::size_t>(i - 1)] +
                    "</A></TD>");
    lines.push_back("     <TD valign=baseline><IMG border=0 src=\"/netaicon/PTO/ftext.gif\" alt=\"Full-Text\"></TD>");
    std::string title = sentence(random, random.between(3, 12));
    title[0] = static_cast<char>(title[0] - 'a' + 'A');
    lines.push_back("     <TD valign=top><A  HREF=" + link + ">" + title);
    lines.push_back("</A></TD>");
    // Repeats the total of the search, not the number listed: with 120 hits each of the 50 rows
    // says 120.
    lines.push_back("<DOCS: " + std::to_string(facts.count) + ">");
  }
  lines.push_back("</TABLE>");
  add_results_foot(lines);
  return lines;
}

// Nothing is drawn here, so the page depends on the cited number alone.
std::vector<std::string> no_match_page(const std::string& cited) {
  std::vector<std::string> lines;
  add_results_head(lines, cited);
  lines.push_back("<B>Results of Search in US Patent Collection db for:<BR> <span id=\"span2\">REF/" + cited +
                  "</span></B>: 0 patents.<BR><BR>No patents have matched your query");
  lines.push_back("<TABLE CELLSPACING=4 CELLPADDING=1>");
  lines.push_back("<TR>");
  lines.push_back("<TD VALIGN=\"TOP\" ALIGN=\"LEFT\">");
  add_refine_form(lines, cited);
  lines.push_back("</TR>");
  lines.push_back("</TABLE>");
  lines.push_back("</BODY>");
  lines.push_back("</HTML>");
  return lines;
}

// Six lines: the strings around `cited` join into a single META line. The page names the cited
// patent and sends the browser on to hit 1, but does not say which patent that is.
std::vector<std::string> single_hit_page(const std::string& cited) {
  return {
      "<HTML>",
      "<HEAD>",
      "<TITLE>Single Document</TITLE>",
      "<META HTTP-EQUIV=\"REFRESH\" CONTENT=\"1;URL=/netacgi/nph-Parser?Sect1=PTO2&Sect2=HITOFF&u=%2Fnetahtml%2FPTO"
      "%2Fsearch-adv.htm&r=1&p=1&f=G&l=50&d=PTXT&S1=" + cited + ".UREF.&OS=REF/" + cited + "&RS=REF/" + cited + "\">",
      "</HEAD>",
      "</HTML>",
  };
}

}  // namespace

GeneratedPage generate_patent_page(std::uint64_t seed, long long page_number) {
  // The page number is mixed before it meets the seed, so neighbouring pages start from states far
  // apart and not from ones that differ in a few bits.
  Random random(mix(seed ^ mix(static_cast<std::uint64_t>(page_number))));
  GeneratedPage page;
  PatentFacts& facts = page.facts;
  // `facts` is a reference into the page, so what the section functions add later lands in the
  // returned page without another copy.
  facts = make_facts(random);
  // Each year has its own block of 180000 numbers, so a later year means a higher number: 1976
  // covers 3930271 to 4110270 and 2010 starts at 10050271, with eight digits. Two pages of the
  // same year can draw the same number.
  const long long number = 3930271 + (facts.year - 1976) * 180000 + random.between(0, 179999);
  const std::string digits = std::to_string(number);
  facts.patent_number = digits;
  // Pages of many lines have short ones (tables, formulas, sequences).
  const int size_class = random.below(100);
  // 70 in 100 pages get 300 to 800 lines, 22 get up to 1600 and 8 up to 3000.
  const int lines = size_class < 70 ? random.between(300, 800)
                    : size_class < 92 ? random.between(801, 1600)
                                      : random.between(1601, 3000);
  // Keeps the average line between 28 and 330 bytes. A page of 300 lines is held to 8400 .. 99000
  // bytes, one of 3000 lines to 84000 .. 150000. std::clamp needs its lower bound not above the
  // upper one, which holds up to 5357 lines, so raising the line limit beyond that needs new
  // bounds here.
  const int bytes = std::clamp(random.log_between(20000, 150000), lines * 28, std::min(150000, lines * 330));

  // Drawn before the first section because the head shows the first inventor, while the full list
  // comes further down. Both must name the same people.
  std::vector<std::string> inventors;
  for (int i = facts.inventors; i > 0; --i) inventors.push_back(person(random));

  PageWriter out;
  add_head(out, facts.patent_number, digits, facts.year);
  // The head shows the last name alone: "Hawkins; Gary A." is cut to "Hawkins".
  add_number_date_title(out, random, facts, thousands(number), inventors[0].substr(0, inventors[0].find(';')));
  add_abstract(out, random);
  add_inventors(out, random, inventors);
  add_assignees(out, random, facts.assignees);
  add_application(out, random, facts);
  if (facts.has_priority) add_priority(out, random, facts.year);
  add_classes(out, random, facts);
  add_references(out, random, digits, facts);
  add_examiners(out, facts);
  add_claims(out, random);
  // Has to come after the other sections and just before the tail, since it measures what they
  // have written and leaves room for the tail alone.
  add_description(out, random, static_cast<std::size_t>(lines), static_cast<std::size_t>(bytes));
  add_tail(out);
  page.lines = std::move(out.lines);
  return page;
}

GeneratedCitationPage generate_citation_page(std::uint64_t seed, long long page_number,
                                             const std::string& cited_number) {
  // The inverted seed gives this page numbers of its own, apart from those of the patent page with
  // the same seed and page number.
  Random random(mix(~seed ^ mix(static_cast<std::uint64_t>(page_number))));
  GeneratedCitationPage page;
  CitationFacts& facts = page.facts;
  facts.cited_number = cited_number;
  // Out of 100 pages 25 have no match, 15 a single hit and 60 a list of results. The first two
  // return early and draw nothing more.
  const int kind = random.below(100);
  if (kind < 25) {
    facts.kind = CitationKind::NoMatch;
    page.lines = no_match_page(cited_number);
    return page;
  }
  if (kind < 40) {
    facts.kind = CitationKind::SingleHit;
    // The count is 1 but `citing` gets no entry, because the page itself does not show the number.
    facts.count = 1;
    page.lines = single_hit_page(cited_number);
    return page;
  }
  facts.kind = CitationKind::Results;
  // Half of the lists are short, with 2 to 10 hits; the others reach up to 999, the smaller counts
  // being more likely. A list starts at 2, as one hit has its own kind of page.
  facts.count = random.chance(50) ? random.between(2, 10) : random.log_between(11, 999);
  // A page lists at most 50 hits, so with more of them `count` is larger than the number of
  // entries in `citing`.
  const int listed = std::min(facts.count, 50);
  for (int i = 0; i < listed; ++i) {
    // Keeps the printed form for the page and the plain form for comparison at the same index.
    // results_page() relies on both lists having the same length.
    facts.citing_printed.push_back(printed_patent_number(random));
    facts.citing.push_back(without_commas(facts.citing_printed.back()));
  }
  page.lines = results_page(random, facts);
  return page;
}

// Ends each line with a single LF, the last one too, so the size equals what PageWriter counted.
// No lines give an empty string.
std::string as_htm(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line;
    bytes += '\n';
  }
  return bytes;
}

std::string as_htm(const GeneratedPage& page) { return as_htm(page.lines); }

// The same lines with CR LF, which is what a conversion of the as_htm() bytes should give: one
// byte more per line, so 800 lines make 800 bytes more.
std::string as_page_text(const GeneratedPage& page) {
  std::string bytes;
  for (const std::string& line : page.lines) {
    bytes += line;
    bytes += "\r\n";
  }
  return bytes;
}

}  // namespace bench
