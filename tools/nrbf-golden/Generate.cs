// Writes the golden asset table files under framework/data/testdata/ with the
// real BinaryFormatter, and reads a file back to check what our writer makes.
// See README.md beside this file.
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

namespace Ostra {

[Serializable]
public class ABUnit {
    public string abName;
    public string[] abDepends;
    public string md5;
    public long buildTime;
    public int fileSize;

    public ABUnit(string name, string[] depends, string md5, int fileSize, long buildTime) {
        abName = name;
        abDepends = depends != null && depends.Length == 0 ? null : depends;
        this.md5 = md5;
        this.fileSize = fileSize;
        this.buildTime = buildTime;
    }

    public override string ToString() {
        string text = string.Format("{0}|{1}|{2}|{3}", abName, md5, buildTime, fileSize);
        if (abDepends == null) return text + "|null";
        foreach (string d in abDepends) text += "|" + (d ?? "(null)");
        return text;
    }
}

[Serializable]
public class AssetData {
    private string m_AssetName;
    private int m_AbIndex;
    private short m_AssetType;

    public AssetData(string name, short type, int index) {
        m_AssetName = name;
        m_AssetType = type;
        m_AbIndex = index;
    }

    public override string ToString() { return string.Format("{0}|{1}|{2}", m_AssetName, m_AbIndex, m_AssetType); }
}

public class AssetDataPackage {
    [Serializable]
    public class SerializeData {
        private string m_Key;
        private ABUnit[] m_ABUnitArray;
        private AssetData[] m_AssetDataArray;
        private long m_BuildTime;

        public SerializeData(string key, ABUnit[] units, AssetData[] assets, long buildTime) {
            m_Key = key;
            m_ABUnitArray = units;
            m_AssetDataArray = assets;
            m_BuildTime = buildTime;
        }

        public override string ToString() {
            string text = "key " + (m_Key ?? "(null)") + " build " + m_BuildTime + "\n";
            if (m_ABUnitArray != null) foreach (ABUnit u in m_ABUnitArray) text += "unit " + u + "\n";
            if (m_AssetDataArray != null) foreach (AssetData a in m_AssetDataArray) text += "asset " + a + "\n";
            return text;
        }
    }
}

// Something that is not a package class.
[Serializable]
public class ResVersion {
    public string m_Key;
    public long m_BuildTime;
}

static class Generate {
    static void Write(string folder, string name, object root) {
        using (FileStream f = File.Create(Path.Combine(folder, name))) new BinaryFormatter().Serialize(f, root);
    }

    static void Main(string[] args) {
        if (args.Length == 2 && args[0] == "verify") {
            using (FileStream f = File.OpenRead(args[1])) Console.Write(new BinaryFormatter().Deserialize(f));
            return;
        }
        string folder = args.Length > 0 ? args[0] : ".";

        // A plain package. Texts that repeat are one string object, so the
        // file holds references to them.
        string common = "ui/common";
        string md5 = "9e107d9d372bb6826bd81d3542a419d6";
        var units = new[] {
            new ABUnit(common, new string[0], "d41d8cd98f00b204e9800998ecf8427e", 2048, 637000000000000001),
            new ABUnit("ui/mainpanel", new[] { common }, md5, 40960, 637000000000000002),
            new ABUnit("ui/shop", new[] { common, "ui/mainpanel" }, md5, 123, 637000000000000003),
        };
        var assets = new[] {
            new AssetData(common, 0, 0),
            new AssetData("ui/mainpanel", 0, 1),
            new AssetData("ui/shop", 0, 2),
            new AssetData("mainpanel", 1, 1),
            new AssetData("shopitem", 1, 2),
            new AssetData("battle", 2, 2),
        };
        Write(folder, "package_ui.bin", new AssetDataPackage.SerializeData("ui", units, assets, 637134567890123456));

        // A language package.
        Write(folder, "package_i18res_cn.bin", new AssetDataPackage.SerializeData("i18res/[cn]",
            new[] { new ABUnit("i18res/cn/font", null, "00ff", 7, 5) },
            new[] { new AssetData("i18res/cn/font", 0, 0), new AssetData("fontcn", 1, 0) }, -1));

        // Empty arrays, null arrays and null texts; a dependency list with a
        // short run of nulls and a long one; texts outside ASCII.
        Write(folder, "package_empty.bin", new AssetDataPackage.SerializeData("", new ABUnit[0], new AssetData[0], 0));
        var depends = new string[305];
        depends[0] = "a";
        depends[3] = "b";
        depends[304] = "c";
        Write(folder, "package_nulls.bin", new AssetDataPackage.SerializeData("nulls",
            new[] { new ABUnit("n/\u00e9t\u00e9/\u6c49\u5b57", depends, null, -1, long.MinValue),
                    new ABUnit(null, null, "", int.MaxValue, long.MaxValue) },
            null, long.MaxValue));
        Write(folder, "package_null_units.bin", new AssetDataPackage.SerializeData(null, null,
            new[] { new AssetData("x", short.MinValue, int.MinValue), new AssetData("y", short.MaxValue, int.MaxValue) }, 1));

        // Roots that are not a package.
        Write(folder, "root_abunit.bin", new ABUnit("ui/a", null, "m", 1, 2));
        Write(folder, "root_foreign.bin", new ResVersion { m_Key = "ui", m_BuildTime = 3 });
        Write(folder, "root_string.bin", "ui");
    }
}

}  // namespace Ostra
