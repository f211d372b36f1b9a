#include "bench/page_generator.h"

#include <array>
#include <string_view>

namespace bench {

namespace {

std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// splitmix64: the same numbers on every platform and library.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() { return mix(state_ += 0x9E3779B97F4A7C15ull); }
  // 0 .. n-1
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // lo .. hi
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }
  template <std::size_t N>
  std::string_view pick(const std::array<std::string_view, N>& from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(N)))];
  }

 private:
  std::uint64_t state_;
};

constexpr std::array<std::string_view, 12> kMonths = {"January", "February", "March",     "April",
                                                       "May",     "June",     "July",      "August",
                                                       "September", "October", "November", "December"};
constexpr std::array<std::string_view, 12> kShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 24> kLastNames = {
    "Hawkins", "Albanese", "Lebens",  "Bourn",   "Lemaire", "Kowalski", "Nakamura", "Schmidt",
    "Okafor",  "Lindqvist", "Moreau", "Brennan", "Ferreira", "Tanaka",  "Novak",    "Whitfield",
    "Haddad",  "Ostrowski", "Calder", "Ivanova", "Pereira", "Garnier",  "Yilmaz",   "Thornton"};
constexpr std::array<std::string_view, 20> kFirstNames = {
    "Jeffrey C.", "Michael", "Gary A.",  "Charles T.", "Anna",    "Hiroshi", "Petra",
    "Daniel R.",  "Ingrid",  "Olusegun", "Marie-Claire", "Sean P.", "Luis",   "Kenji",
    "Eva",        "Thomas J.", "Rania",  "Piotr",      "Helen M.", "Irina"};
constexpr std::array<std::string_view, 16> kUsPlaces = {
    "Redwood City, CA", "Los Gatos, CA",  "Chaska, MN",       "Minnetonka, MN",
    "Apple Valley, MN", "Austin, TX",     "Boulder, CO",      "Cambridge, MA",
    "Ann Arbor, MI",    "Portland, OR",   "Raleigh, NC",      "Madison, WI",
    "San Jose, CA",     "Rochester, NY",  "Eden Prairie, MN", "Santa Clara, CA"};
constexpr std::array<std::string_view, 10> kForeignPlaces = {
    "Tokyo, JP",      "Osaka, JP",     "Munich, DE",    "Stuttgart, DE", "Lyons, FR",
    "Eindhoven, NL",  "Uppsala, SE",   "Seoul, KR",     "Zurich, CH",    "Haifa, IL"};
constexpr std::array<std::string_view, 12> kCompanies = {
    "3Com Corporation",          "PPT Vision, Inc.",          "Northfield Instruments LLC",
    "Kessler Optical GmbH",      "Hanaoka Electric Co., Ltd.", "Brightwater Systems, Inc.",
    "Meridian Polymers Corp.",   "Aster Medical Devices AG",  "Coastal Semiconductor Inc.",
    "Verano Robotics Ltd.",      "Lumen Tooling Company",     "Orchard Data Networks, Inc."};
constexpr std::array<std::string_view, 10> kFirms = {
    "Blakely, Sokoloff, Taylor & Zafman LLP", "Schwegman, Lundberg & Woessner",
    "Merchant & Gould P.C.",                          "Fish & Richardson P.C.",
    "Harness, Dickey & Pierce, P.L.C.",     "Knobbe, Martens, Olson & Bear LLP",
    "Oblon, Spivak, McClelland, Maier & Neustadt",
    "Finnegan, Henderson, Farabow",         "Kenyon & Kenyon",
    "Sughrue Mion, PLLC"};
constexpr std::array<std::string_view, 8> kCountries = {"JP", "DE", "FR", "GB", "KR", "NL", "SE", "CH"};
constexpr std::array<std::string_view, 40> kWords = {
    "method",     "apparatus", "system",    "device",     "synchronizing", "optical",  "signal",
    "assembly",   "controller", "data",     "network",    "sensor",        "housing",  "portable",
    "cleaning",   "widgets",   "circuit",   "substrate",  "layer",         "polymer",  "composition",
    "inspection", "image",     "module",    "interface",  "wireless",      "coupling", "valve",
    "fluid",      "thermal",   "process",   "memory",     "array",         "surface",  "rotating",
    "member",     "frame",     "light",     "detecting",  "selective"};
constexpr std::array<std::string_view, 12> kUsClasses = {"707/610", "707/758", "714/E11.128", "382/141",
                                                         "356/237.1", "348/126", "250/559.45", "435/6",
                                                         "536/23.1", "604/500", "73/865.8", "29/832"};
constexpr std::array<std::string_view, 8> kIntClasses = {"G06F 11/14", "G06F 17/30", "G01N 21/88", "H04N 7/18",
                                                         "C12Q 1/68", "A61M 5/00", "G06K 9/00", "H05K 13/04"};
constexpr std::array<std::string_view, 8> kCpcClasses = {"G06F 17/30286", "G06F 17/30575", "Y10S 707/922",
                                                         "G01N 21/8806", "G06T 7/0004", "H04N 7/18",
                                                         "C12Q 1/6876", "A61M 5/172"};
constexpr std::array<std::string_view, 6> kJournals = {"IEEE Trans. on Instrumentation", "J. Appl. Phys.",
                                                       "Proc. SPIE", "Nucleic Acids Research",
                                                       "Communications of the ACM", "Applied Optics"};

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

std::string sentence(Random& random, int words) {
  std::string out;
  for (int i = 0; i < words; ++i) {
    if (i > 0) out += ' ';
    out += random.pick(kWords);
  }
  return out;
}

std::string person(Random& random) {
  return std::string(random.pick(kLastNames)) + "; " + std::string(random.pick(kFirstNames));
}

struct PageWriter {
  std::vector<std::string> lines;
  void add(std::string line) { lines.push_back(std::move(line)); }
};

void add_head(PageWriter& out, const std::string& title_number, const std::string& number_digits, int year) {
  out.add("<HTML>");
  out.add("<HEAD>");
  out.add("<BASE target=\"_top\">");
  out.add("<TITLE>United States Patent: " + title_number + "</TITLE></HEAD>");
  out.add("<!-BUF1=" + number_digits);
  out.add("BUF7=" + std::to_string(year));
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
  out.add(", &nbsp; et al.</b>");
  out.add("     </TD>");
  out.add("     <TD align=\"right\" width=\"50%\"> <b>");
  out.add("     " + facts.date);
  out.add("</b></TD>");
  out.add("     </TR>");
  out.add("     </TABLE>");
  out.add("       <HR>");
  std::string first = sentence(random, random.between(3, 7));
  std::string second = sentence(random, random.between(2, 6));
  first[0] = static_cast<char>(first[0] - 'a' + 'A');
  if (random.chance(50)) {
    out.add("       <FONT size=\"+1\"> " + first);
    out.add("     " + second);
    facts.title = first + " " + second;
  } else {
    out.add("       <FONT size=\"+1\"> " + first + " <I>" + second + "</I>");
    facts.title = first + " " + second;
  }
  out.add("</FONT><BR>");
}

void add_abstract(PageWriter& out, Random& random) {
  out.add("       <BR><CENTER><b>Abstract</b></CENTER>");
  int lines = random.between(4, 14);
  for (int i = 0; i < lines; ++i) {
    std::string line = sentence(random, random.between(9, 13)) + ".";
    out.add(i == 0 ? "       <p>" + line : "     " + line);
  }
  out.add("</p>");
  out.add("       <HR>");
}

void add_people(PageWriter& out, Random& random, const std::vector<std::string>& inventors) {
  std::string line = " ";
  for (std::size_t i = 0; i < inventors.size(); ++i) {
    std::string_view place = random.chance(80) ? random.pick(kUsPlaces) : random.pick(kForeignPlaces);
    line += (i == 0 ? "<B>" : "<B>, ") + inventors[i] + "</B> (" + std::string(place) + ")";
  }
  out.add("<TABLE width=\"100%\"> <TR> <TH scope=\"row\" valign=\"top\" align=\"left\" width=\"10%\">Inventors:</TH> "
          "<TD align=\"left\" width=\"90%\">");
  out.add(line + " </TD> </TR>");
  out.add("<TR> <TH scope=\"row\" valign=\"top\" align=\"left\" width=\"10%\">Assignee:</TH>");
  out.add("<TD align=\"left\" width=\"90%\">");
  out.add("");
  std::string_view place = random.pick(kUsPlaces);
  std::string_view city = place.substr(0, place.find(','));
  std::string_view state = place.substr(place.find(',') + 2);
  out.add("<B>" + std::string(random.pick(kCompanies)) + "</B>");
  out.add(" (" + std::string(city) + ", ");
  out.add(std::string(state) + ")");
  out.add("<BR>");
  out.add("");
  out.add("</TD>");
  out.add("</TR>");
}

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

void add_classes(PageWriter& out, Random& random) {
  std::string us = "<b>" + std::string(random.pick(kUsClasses)) + "</b>";
  for (int i = random.between(0, 5); i > 0; --i) us += "; " + std::string(random.pick(kUsClasses));
  std::string cpc;
  for (int i = random.between(1, 5); i > 0; --i)
    cpc += std::string(cpc.empty() ? "" : "; ") + std::string(random.pick(kCpcClasses)) + "&nbsp(20130101)";
  std::string intl;
  for (int i = random.between(1, 3); i > 0; --i)
    intl += std::string(intl.empty() ? "" : "; ") + std::string(random.pick(kIntClasses)) + "&nbsp(20060101)";
  std::string search;
  for (int i = random.between(1, 12); i > 0; --i) search += " ;" + std::string(random.pick(kUsClasses));
  out.add("<p> <TABLE width=\"100%\"> <TR><TD valign=\"top\" align=\"left\" width=\"30%\"><b>Current U.S. Class:</b></TD> "
          "<TD valign=\"top\" align=\"right\" width=\"70%\">" + us + " </TD></TR> ");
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

void add_references(PageWriter& out, Random& random, const std::string& number_digits, int year) {
  out.add("<HR><CENTER><b>References Cited  <A href=\"/netacgi/nph-Parser?Sect1=PTO2&Sect2=HITOFF&p=1&u=%2Fnetahtml%2F"
          "search-adv.htm&r=0&f=S&l=50&d=PALL&Query=ref/" + number_digits +
          "\">[Referenced By]</A></b></CENTER>       <HR>");
  out.add("       <CENTER><b>U.S. Patent Documents</b></CENTER>");
  out.add("<TABLE width=\"100%\"> <TR><TH scope=\"col\" width=\"33%\"></TH> <TH scope=\"col\" width=\"33%\"></TH> "
          "<TH scope=\"col\" width=\"34%\"></TH></TR> <TR> <TD align=\"left\">");
  for (int i = random.between(2, 30); i > 0; --i) {
    std::string cited = std::to_string(random.between(3000000, 9999999));
    out.add("<a href=\"/netacgi/nph-Parser?Sect2=PTO1&Sect2=HITOFF&p=1&u=%2Fnetahtml%2FPTO%2Fsearch-bool.html&r=1&f=G"
            "&l=50&d=PALL&RefSrch=yes&Query=PN%2F" + cited + "\">" + cited + "</a></TD><TD align =left>");
    out.add(std::string(random.pick(kMonths)) + " " + std::to_string(random.between(1960, year)) +
            "</TD><TD align=left>");
    out.add(std::string(random.pick(kLastNames)) + (random.chance(60) ? " et al." : "") +
            (i == 1 ? "</TD></TR>" : "</TD></TR><TR><TD align=left>"));
  }
  out.add("</TR> </TABLE>");
  if (random.chance(40)) {
    out.add("       <CENTER><b>Foreign Patent Documents</b></CENTER>");
    out.add("<TABLE width=\"100%\"> <TR><TD></TD><TH scope=\"col\"></TH> <TD></TD><TH scope=\"col\"></TH> <TD></TD>"
            "<TH scope=\"col\"></TH></TR> <TR> <TD align=\"left\">");
    for (int i = random.between(1, 8); i > 0; --i) {
      std::string_view country = random.pick(kCountries);
      out.add("</TD><TD align=left>" + std::to_string(random.between(100000, 9999999)) + "</TD><TD></TD><TD align=left>");
      out.add(std::string(random.pick(kShortMonths)) + " " + std::to_string(random.between(1970, year)) +
              "</TD><TD></TD><TD align=left>");
      out.add(std::string(country) + (i == 1 ? "</TD></TR>" : "</TD></TR><TR><TD align=left>"));
    }
    out.add("</TR> </TABLE>");
  }
  if (random.chance(60)) {
    int count = random.between(1, 12);
    for (int i = 0; i < count; ++i) {
      std::string line = i == 0 ? "<TABLE width=\"90%\"> <BR> <CENTER><b>Other References</b></CENTER> "
                                  "<TR><TD><align=\"left\"><BR>"
                                : ".<BR>";
      line += std::string(random.pick(kLastNames)) + " et al., \"" + sentence(random, 6) + "\", " +
              std::string(random.pick(kJournals)) + ", vol. " + std::to_string(random.between(1, 90)) + ", pp. " +
              std::to_string(random.between(1, 900)) + " (" + std::to_string(random.between(1970, year)) + ").";
      if (i == count - 1) line += " </TD></TR> </TABLE> <BR>";
      out.add(line);
    }
  }
}

void add_examiners(PageWriter& out, PatentFacts& facts) {
  out.add("       <i>Primary Examiner:</i>  " + facts.primary_examiner);
  if (facts.has_assistant) out.add("       <i>Assistant Examiner:</i>  " + facts.assistant_examiner);
  out.add("<BR>");
  out.add("       <i>Attorney, Agent or Firm:</i> <coma>" + facts.attorney);
  out.add("<BR>");
  out.add("       <HR>");
}

void add_claims(PageWriter& out, Random& random) {
  out.add("<CENTER><b><i>Claims</b></i></CENTER> <HR> <BR><BR>What is claimed is: <BR><BR>1.  A " +
          sentence(random, 14) + ", said " + sentence(random, 3) + " comprising:");
  int claims = random.between(8, 40);
  for (int claim = 2; claim <= claims; ++claim) {
    out.add("<BR><BR>" + std::to_string(claim) + ".  The " + sentence(random, 3) + " as claimed in claim " +
            std::to_string(random.between(1, claim - 1)) + " wherein said " + sentence(random, random.between(8, 40)) +
            ".");
    if (random.chance(30)) out.add("<BR><BR>" + sentence(random, random.between(10, 30)) + ";  and");
  }
  out.add("<HR>");
}

void add_description(PageWriter& out, Random& random) {
  out.add("<CENTER><b><i>Description</b></i></CENTER>");
  out.add("<BR><BR>FIELD OF THE INVENTION");
  int paragraphs = random.between(120, 320);
  for (int i = 0; i < paragraphs; ++i) {
    if (random.chance(5)) out.add("<BR><BR>" + sentence(random, 3) + " OF THE " + sentence(random, 2));
    out.add("<BR><BR>" + sentence(random, random.between(15, 60)) + ".");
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

PatentFacts make_facts(Random& random) {
  PatentFacts facts;
  facts.year = random.between(1976, 2015);
  facts.date = std::string(random.pick(kMonths)) + " " + std::to_string(random.between(1, 28)) + ", " +
               std::to_string(facts.year);
  facts.application_number = std::to_string(random.between(8, 13)) + "/" + thousands(random.between(100000, 999999));
  facts.filed = std::string(random.pick(kMonths)) + " " + std::to_string(random.between(1, 28)) + ", " +
                std::to_string(facts.year - random.between(1, 4));
  facts.has_priority = random.chance(35);
  facts.has_assistant = random.chance(40);
  facts.primary_examiner = person(random);
  if (facts.has_assistant) facts.assistant_examiner = person(random);
  facts.attorney = std::string(random.pick(kFirms));
  return facts;
}

}  // namespace

GeneratedPage generate_patent_page(std::uint64_t seed, long long page_number) {
  Random random(mix(seed ^ mix(static_cast<std::uint64_t>(page_number))));
  GeneratedPage page;
  PatentFacts& facts = page.facts;
  facts = make_facts(random);
  const long long number = 3930271 + (facts.year - 1976) * 180000 + random.between(0, 179999);
  const std::string digits = std::to_string(number);
  facts.patent_number = random.chance(50) ? thousands(number) : digits;

  std::vector<std::string> inventors;
  for (int i = random.between(1, 5); i > 0; --i) inventors.push_back(person(random));

  PageWriter out;
  add_head(out, facts.patent_number, digits, facts.year);
  add_number_date_title(out, random, facts, thousands(number), inventors[0].substr(0, inventors[0].find(';')));
  add_abstract(out, random);
  add_people(out, random, inventors);
  add_application(out, random, facts);
  if (facts.has_priority) add_priority(out, random, facts.year);
  add_classes(out, random);
  add_references(out, random, digits, facts.year);
  add_examiners(out, facts);
  add_claims(out, random);
  add_description(out, random);
  add_tail(out);
  page.lines = std::move(out.lines);
  return page;
}

std::string as_htm(const GeneratedPage& page) {
  std::string bytes;
  for (const std::string& line : page.lines) bytes += line + "\n";
  return bytes;
}

std::string as_page_text(const GeneratedPage& page) {
  std::string bytes;
  for (const std::string& line : page.lines) bytes += line + "\r\n";
  return bytes;
}

}  // namespace bench
