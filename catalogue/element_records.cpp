// The 103 element records, hydrogen to lawrencium, as the program carries them.
//
// Values are text and keep their written form. Masses, configurations, radii (pm), densities
// (g/cm^3; gases at 0 degrees Celsius and 1 atm), melting and boiling points (degrees Celsius)
// and heats of fusion (kJ/mol) are derived by stated rules from the element data of Debian's
// gperiodic package (GPL-2.0-or-later; "1999-2002 Kyle R. Burton, 2003-2007 Jonas Frantz,
// 2014-2018 Alexey Loginov"), with Debian's bodr (Expat; "Copyright: 2006-2010 The Blue
// Obelisk Project") and libelemental0 (its data Expat; "2006 The Blue Obelisk Project") where
// gperiodic lacks a value or both contradict it. Four code page 437 characters 196 stand where
// the catalogue has none. doc/data.md states the rules and each judgement call, and
// tests/catalogue/element_values_test.cpp derives every such value again.
#include "catalogue/element_records.h"

#include "catalogue/catalogue.h"

// The unknown-value marker inside a record line; kept a literal of its own so that no hex
// escape runs into the text after it.
#define UNKNOWN "\xC4\xC4\xC4\xC4"

// clang-format off
constexpr std::array<std::string_view, ELEMENT_COUNT> ELEMENT_RECORDS = {
    " hydrogen,h,1,1.0079,IA,nonmetal,1s(1),53,0.00008987,-259.14,-252.87,0.117,1+",
    " helium,he,2,4.00260,VIIIA,noble gas,1s(2),122,0.00017847,-272.2,-268.9,0.0182,N/A",
    " lithium,li,3,6.941,IA,alkali earth metal,[He]2s(1),152,0.534,180.54,1347,4.60,1+",
    " beryllium,be,4,9.01218,IIA,alkaline earth metal,[He]2s(2),112,1.848,1287,2970,12.21,2+",
    " boron,b,5,10.811,IIIA,metalloid,[He]2s(2)2p(1),98,2.34,2300,3658,23.60,3+",
    " carbon,c,6,12.011,IVA,nonmetal,[He]2s(2)2p(2),91,2.25,3547,4827,105,4+",
    " nitrogen,n,7,14.00674,VA,nonmetal,[He]2s(2)2p(3),92,0.0012500,-209.86,-195.8,0.720,3-",
    " oxygen,o,8,15.9994,VIA,nonmetal,[He]2s(2)2p(4),60,0.001429,-218.4,-182.96,0.444,2-",
    " fluorine,f,9,18.9984,VIIA,halogen,[He]2s(2)2p(5),71,0.0017,-219.62,-188.12,0.51,1-",
    " neon,ne,10,20.1797,VIIIA,noble gas,[He]2s(2)2p(6),38,0.0009002,-248.6,-246.1,0.335,N/A",
    " sodium,na,11,22.98977,IA,alkali earth metal,[Ne]3s(1),190,0.971,97.81,883,2.64,1+",
    " magnesium,mg,12,24.305,IIA,alkaline earth metal,[Ne]3s(2),160,1.738,650,1090,9.20,2+",
    " aluminum,al,13,26.98154,IIIA,metalloid,[Ne]3s(2)3p(1),143,2.70,660,2467,10.7,3+",
    " silicon,si,14,28.0855,IVA,metalloid,[Ne]3s(2)3p(2),132,2.33,1415,2350,50.6,4+ 4-",
    " phosphorus,p,15,30.97376,VA,nonmetal,[Ne]3s(2)3p(3),128,1.82,44.2,280,2.51,3+ 5+ 3-",
    " sulfur,s,16,32.06,VIA,nonmetal,[Ne]3s(2)3p(4),104,2.07,112.8,444.7,1.23,2- 4+ 6+",
    " chlorine,cl,17,35.4527,VIIA,halogen,[Ne]3s(2)3p(5),100,0.0032,-101.00,-34.6,6.41,1-",
    " argon,ar,18,39.948,VIIIA,noble gas,[Ne]3s(2)3p(6),71,0.001784,-189.4,-185.9,1.18,N/A",
    " potassium,k,19,39.0983,IA,alkali earth metal,[Ar]4s(1),235,0.856,63.38,760,2.33,1+",
    " calcium,ca,20,40.078,IIA,alkaline earth metal,[Ar]4s(2),197,1.55,839,1484,9.20,2+",
    " scandium,sc,21,44.95591,IIIB,transition element,[Ar]3d(1)4s(2),162,2.99,1541,2831,15.8,3+",
    " titanium,ti,22,47.90,IVB,transition element,[Ar]3d(2)4s(2),147,4.54,1660,3287,18.8,2+ 3+ 4+",
    " vanadium,v,23,50.9415,VB,transition element,[Ar]3d(3)4s(2),134,6.11,1887,3377,17.5,2+ 3+ 4+ 5+",
    " chromium,cr,24,51.9961,VIB,transition element,[Ar]3d(5)4s(1),130,7.18,1857,2672,21.0,2+ 3+ 6+",
    " manganese,mn,25,54.93805,VIIB,transition element,[Ar]3d(5)4s(2),135,7.21,1244,1962,13.4,2+ 4+ 6+ 7+",
    " iron,fe,26,55.845,VIIIB,transition element,[Ar]3d(6)4s(2),126,7.874,1535,2750,13.8,2+ 3+",
    " cobalt,co,27,58.9332,VIIIB,transition element,[Ar]3d(7)4s(2),125,8.9,1495,2870,15.48,2+ 3+",
    " nickel,ni,28,58.6934,VIIIB,transition element,[Ar]3d(8)4s(2),124,8.902,1453,2732,17.61,2+ 3+",
    " copper,cu,29,63.546,IB,transition element,[Ar]3d(10)4s(1),128,8.92,1083.4,2567,13.01,1+ 2+",
    " zinc,zn,30,65.38,IIB,transition element,[Ar]3d(10)4s(2),138,7.133,419.58,906.2,7.28,2+",
    " gallium,ga,31,69.737,IIIA,Group IIIA metal,[Ar]3d(10)4s(2)4p(1),122,5.9037,29.78,2403,5.59,3+",
    " germanium,ge,32,72.630,IVA,metalloid,[Ar]3d(10)4s(2)4p(2),122,5.323,937.5,2830,36.8,2+ 4+",
    " arsenic,as,33,74.9216,VA,metalloid,[Ar]3d(10)4s(2)4p(3),125,5.727,817,613,93.7,3+ 5+ 3-",
    " selenium,se,34,78.96,VIA,nonmetal,[Ar]3d(10)4s(2)4p(4),140,4.79,217,685,5.23,2- 4+ 6+",
    " bromine,br,35,79.904,VIIA,halogen,[Ar]3d(10)4s(2)4p(5),114,3.102,-7.3,58.8,10.57,1-",
    " krypton,kr,36,83.798,VIIIA,noble gas,[Ar]3d(10)4s(2)4p(6),88,0.003749,-156.6,-152.3,1.64,N/A",
    " rubidium,rb,37,85.4678,IA,alkali earth metal,[Kr]5s(1),248,1.532,39.1,688,2.20,1+",
    " strontium,sr,38,87.62,IIA,alkaline earth metal,[Kr]5s(2),215,2.54,769,1384,9.20,2+",
    " yttrium,y,39,88.90585,IIIB,transition element,[Kr]4d(1)5s(2),178,4.47,1522,3338,11.5,3+",
    " zirconium,zr,40,91.224,IVB,transition element,[Kr]4d(2)5s(2),160,6.506,1852,4409,19.2,2+ 3+",
    " niobium,nb,41,92.90638,VB,transition element,[Kr]4d(4)5s(1),146,8.57,2468,4742,26.8,3+ 4+ 5+",
    " molybdenum,mo,42,95.96,VIB,transition element,[Kr]4d(5)5s(1),139,10.22,2623,4639,28.0,2+ 3+ 4+ 5+ 6+",
    " technetium,tc,43,97.9072,VIIB,transition element,[Kr]4d(5)5s(2),136,11.5,2157,4265,23.8,4+ 5+ 6+ 7+",
    " ruthenium,ru,44,101.07,VIIIB,transition element,[Kr]4d(7)5s(1),134,12.41,2337,4152,25.5,3+ 4+ 5+ 8+",
    " rhodium,rh,45,102.9055,VIIIB,transition element,[Kr]4d(8)5s(1),134,12.41,1966,3697,21.8,2+ 3+ 4+",
    " palladium,pd,46,106.42,VIIIB,transition element,[Kr]4d(10),137,12.02,1552,2967,17.24,2+ 3+ 4+",
    " silver,ag,47,107.8682,IB,transition element,[Kr]4d(10)5s(1),144,10.5,962,2163,11.95,1+",
    " cadmium,cd,48,112.411,IIB,transition element,[Kr]4d(10)5s(2),154,8.65,321,765,6.11,2+",
    " indium,in,49,114.818,IIIA,Group IIIA metal,[Kr]4d(10)5s(2)5p(1),166,7.31,156.17,2080,3.24,1+ 3+",
    " tin,sn,50,118.71,IVA,Group IVA metal,[Kr]4d(10)5s(2)5p(2),162,7.31,231.9,2603,7.07,2+ 4+",
    " antimony,sb,51,121.760,VA,metalloid,[Kr]4d(10)5s(2)5p(3),159,6.691,630.8,1587,20.08,3+ 5+",
    " tellurium,te,52,127.6,VIA,metalloid,[Kr]4d(10)5s(2)5p(4),160,6.24,449.6,990,17.91,2- 4+ 6+",
    " iodine,i,53,126.9045,VIIA,halogen,[Kr]4d(10)5s(2)5p(5),136,4.93,113.5,184.3,15.52,1-",
    " xenon,xe,54,131.29,VIIIA,noble gas,[Kr]4d(10)5s(2)5p(6),108,0.005894,-111.9,-107.1,2.27,N/A",
    " cesium,cs,55,132.9055,IA,alkali earth metal,[Xe]6s(1),267,1.873,28.5,667.6,2.09,1+",
    " barium,ba,56,137.327,IIA,alkaline earth metal,[Xe]6s(2),222,3.5,729,1637,7.66,2+",
    " lanthanum,la,57,138.9055,IIIB,lanthanide,[Xe]5d(1)6s(2),187,6.15,918,3464,8.5,3+",
    " cerium,ce,58,140.116,IIIB,lanthanide,[Xe]4f(1)5d(1)6s(2),181,6.757,799,3442,5.2,3+ 4+",
    " praseodymium,pr,59,140.9077,IIIB,lanthanide,[Xe]4f(3)6s(2),182,6.773,931,3512,11.3,3+ 4+",
    " neodymium,nd,60,144.242,IIIB,lanthanide,[Xe]4f(4)6s(2),182,7.007,1021,3074,7.1,3+",
    " promethium,pm,61,144.9127,IIIB,lanthanide,[Xe]4f(5)6s(2),183,7.2,1042,3000,7.13,3+",
    " samarium,sm,62,150.36,IIIB,lanthanide,[Xe]4f(6)6s(2),181,7.520,1077,1791,8.9,2+ 3+",
    " europium,eu,63,151.964,IIIB,lanthanide,[Xe]4f(7)6s(2),199,5.243,822,1527,9.21,2+ 3+",
    " gadolinium,gd,64,157.25,IIIB,lanthanide,[Xe]4f(7)5d(1)6s(2),179,7.900,1313,3272,10.0,3+",
    " terbium,tb,65,158.9254,IIIB,lanthanide,[Xe]4f(9)6s(2),180,8.229,1356,3227,10.15,3+",
    " dysprosium,dy,66,162.50,IIIB,lanthanide,[Xe]4f(10)6s(2),180,8.55,1412,2562,11.06,3+",
    " holmium,ho,67,164.9303,IIIB,lanthanide,[Xe]4f(11)6s(2),179,8.795,1474,2695,17.0,3+",
    " erbium,er,68,167.259,IIIB,lanthanide,[Xe]4f(12)6s(2),178,9.06,1529,2863,19.9,3+",
    " thulium,tm,69,168.9342,IIIB,lanthanide,[Xe]4f(13)6s(2),177,9.321,1545,1947,16.84,3+",
    " ytterbium,yb,70,173.055,IIIB,lanthanide,[Xe]4f(14)6s(2),194,6.9654,824,1193,3.35,2+ 3+",
    " lutetium,lu,71,174.9668,IIIB,transition element,[Xe]4f(14)5d(1)6s(2),175,9.8404,1663,3395,22.0,3+",
    " hafnium,hf,72,178.49,IVB,transition element,[Xe]4f(14)5d(2)6s(2),167,13.31,2230,4603,25.1,4+",
    " tantalum,ta,73,180.9479,VB,transition element,[Xe]4f(14)5d(3)6s(2),149,16.65,3020,5457,24.7,3+ 4+ 5+",
    " tungsten,w,74,183.84,VIB,transition element,[Xe]4f(14)5d(4)6s(2),141,19.25,3422,5555,35.0,2+ 4+ 5+ 6+",
    " rhenium,re,75,186.207,VIIB,transition element,[Xe]4f(14)5d(5)6s(2),137,21.02,3180,5596,34.0,3+ 4+ 5+ 6+ 7+",
    " osmium,os,76,190.2,VIIIB,transition element,[Xe]4f(14)5d(6)6s(2),134,22.57,3045,5027,29.3,2+ 3+ 4+ 6+ 8+",
    " iridium,ir,77,192.217,VIIIB,transition element,[Xe]4f(14)5d(7)6s(2),136,22.42,2447,4427,26.0,2+ 3+ 4+",
    " platinum,pt,78,195.08,VIIIB,transition element,[Xe]4f(14)5d(9)6s(1),139,21.45,1768.3,3825,21.76,2+ 4+",
    " gold,au,79,196.9666,IB,transition element,[Xe]4f(14)5d(10)6s(1),144,19.3,1064.18,2857,12.68,1+ 3+",
    " mercury,hg,80,200.59,IIB,transition element,[Xe]4f(14)5d(10)6s(2),157,13.546,-38.87,356.58,2.295,1+ 2+",
    " thallium,tl,81,204.3833,IIIA,Group IIIA metal,[Xe]4f(14)5d(10)6s(2)6p(1),171,11.85,303.5,1473,4.31,1+ 3+",
    " lead,pb,82,207.2,IVA,Group IVA metal,[Xe]4f(14)5d(10)6s(2)6p(2),175,11.34,327.46,1750,4.77,2+ 4+",
    " bismuth,bi,83,208.9804,VA,Group VA metal,[Xe]4f(14)5d(10)6s(2)6p(3),170,9.747,271.4,1564,11.00,3+ 5+",
    " polonium,po,84,208.9824,VIA,metalloid,[Xe]4f(14)5d(10)6s(2)6p(4),176,9.196,254,962,10.0,2+ 4+",
    " astatine,at,85,209.9870,VIIA,metalloid,[Xe]4f(14)5d(10)6s(2)6p(5),140," UNKNOWN ",302,337,11.9,N/A",
    " radon,rn,86,222,VIIIA,noble gas,[Xe]4f(14)5d(10)6s(2)6p(6),220,0.00973,-71,-62,3.25,N/A",
    " francium,fr,87,223.0198,IA,alkali earth metal,[Rn]7s(1),270," UNKNOWN ",27,677," UNKNOWN ",1+",
    " radium,ra,88,226.0254,IIA,alkaline earth metal,[Rn]7s(2),215,5.5,700,1140,8.5,2+",
    " actinium,ac,89,227.0278,IIIB,actinide,[Rn]6d(1)7s(2),188,10.07,1047,3197,10.5,3+",
    " thorium,th,90,232.0381,IIIB,actinide,[Rn]6d(2)7s(2),180,11.78,1755,4787,16.11,4+",
    " protactinium,pa,91,231.0359,IIIB,actinide,[Rn]5f(2)6d(1)7s(2),161,15.37,1572,4027,16.7,4+ 5+",
    " uranium,u,92,238.0289,IIIB,actinide,[Rn]5f(3)6d(1)7s(2),138,19.05,1132.4,4134,12.6,3+ 4+ 5+ 6+",
    " neptunium,np,93,237.048,IIIB,actinide,[Rn]5f(4)6d(1)7s(2),130,20.25,640,3902,9.6,3+ 4+ 6+",
    " plutonium,pu,94,244.0642,IIIB,actinide,[Rn]5f(6)7s(2),151,19.84,640,3232," UNKNOWN ",3+ 4+ 6+",
    " americium,am,95,243.0614,IIIB,actinide,[Rn]5f(7)7s(2),173,13.67,1176,2607," UNKNOWN ",3+ 4+",
    " curium,cm,96,247.0704,IIIB,actinide,[Rn]5f(7)6d(1)7s(2)," UNKNOWN ",13.51,1340," UNKNOWN "," UNKNOWN ",3+",
    " berkelium,bk,97,247.0703,IIIB,actinide,[Rn]5f(9)7s(2)," UNKNOWN ",13.25,986," UNKNOWN "," UNKNOWN ",N/A",
    " californium,cf,98,251.0796,IIIB,actinide,[Rn]5f(10)7s(2)," UNKNOWN ",14,899," UNKNOWN "," UNKNOWN ",N/A",
    " einsteinium,es,99,254.0881,IIIB,actinide,[Rn]5f(11)7s(2)," UNKNOWN "," UNKNOWN "," UNKNOWN "," UNKNOWN "," UNKNOWN ",N/A",
    " fermium,fm,100,257.0951,IIIB,actinide,[Rn]5f(12)7s(2)," UNKNOWN "," UNKNOWN "," UNKNOWN "," UNKNOWN "," UNKNOWN ",N/A",
    " mendelevium,md,101,258,IIIB,actinide,[Rn]5f(13)7s(2)," UNKNOWN "," UNKNOWN "," UNKNOWN "," UNKNOWN "," UNKNOWN ",N/A",
    " nobelium,no,102,259.1009,IIIB,actinide,[Rn]5f(14)7s(2)," UNKNOWN "," UNKNOWN "," UNKNOWN "," UNKNOWN "," UNKNOWN ",N/A",
    " lawrencium,lr,103,256.099,IIIB,actinide,[Rn]5f(14)6d(1)7s(2)," UNKNOWN "," UNKNOWN "," UNKNOWN "," UNKNOWN "," UNKNOWN ",N/A",
};
// clang-format on

#undef UNKNOWN

namespace {

// Every record holds exactly its thirteen fields: reading them all ends at the last line's end.
static_assert([] {
  // The reader views the record array above and starts at its first line, offset 0. It is a
  // position of its own: catalogueTextBytes and compileCatalogue each make theirs, so reading here
  // moves nothing for them. The array is constexpr and stands earlier in this file, and the
  // reader's constructor and next() are constexpr too, so the whole walk runs inside the compiler
  // and costs the program nothing when it starts. Keep the records above this check and constexpr,
  // or it can no longer be evaluated there.
  RecordReader reader(ELEMENT_RECORDS);
  // Makes 103 times 13, that is 1339 reads, the same number in the same order as compileCatalogue
  // makes to fill the columns. The returned text is dropped, as only the movement of the position
  // matters here. On the hydrogen line the first twelve reads end at commas and move the offset
  // along the line; the thirteenth, "1+", ends at the line end, so the line index goes to 1 and
  // the offset back to 0, ready for helium. A column added to RECORD_COLUMNS raises the count here
  // by itself, and every record then needs a field for it.
  for (std::size_t read = 0; read < ELEMENT_COUNT * RECORD_COLUMNS.size(); ++read) reader.next();
  // The line index reaches 103 only when the last line is used up; the offset alone could not
  // tell, since it is 0 at the start of every line. With one comma too many in the hydrogen line,
  // the fourteenth field would be read as helium's name and every later value would stand one
  // column off; the 1339 reads would then stop before lawrencium's last field, with the index at
  // 102 and an offset above 0, and the build fails. A value that itself holds a comma must
  // therefore be quoted in its record.
  return reader.lineIndex() == ELEMENT_COUNT && reader.offset() == 0;
}());

// The catalogue of the records above, cut by the field rules when this file is compiled: the
// values one after the other and where each stands, so the program carries no pointer to
// relocate and reads no field at its start.
constinit const CompiledCatalogue<catalogueTextBytes(ELEMENT_RECORDS)> PROGRAM_CATALOGUE =
    compileCatalogue<catalogueTextBytes(ELEMENT_RECORDS)>(ELEMENT_RECORDS);

}  // namespace

// Returned by value, the catalogue is only thirteen pairs of pointers into PROGRAM_CATALOGUE, so
// it is cheap to copy and no value's text is copied with it. That object has static storage and is
// constant-initialized, so this may be called even while other globals are being initialized, and
// the views hold until the program ends. The values stand one after the other with no null between
// them: use a value's size and do not pass its data pointer on as a C string. Slots run from 0 to
// 104, and the column's index operator does not check them.
ElementCatalogue programCatalogue() { return PROGRAM_CATALOGUE.catalogue(); }
