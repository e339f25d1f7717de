<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CColorComboBox</name>
    <message>
        <source>Aqua</source>
        <translation>水绿</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Fushcia</source>
        <translation>紫红</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>灰色</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>酸橙绿</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>栗色</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>海军蓝</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>橄榄绿</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>紫色</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>银色</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>蓝绿</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
</context>
<context>
    <name>CVantrelIIDlg</name>
    <message>
        <source>Receiver log to convert</source>
        <translation>要转换的接收机日志</translation>
    </message>
    <message>
        <source>Open Log</source>
        <translation>打开日志</translation>
    </message>
    <message>
        <source>KMZ archive (next to the log unless chosen)</source>
        <translation>KMZ 压缩包（未选择时位于日志旁）</translation>
    </message>
    <message>
        <source>Save KMZ</source>
        <translation>保存 KMZ</translation>
    </message>
    <message>
        <source>Course</source>
        <translation>航向</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>Line Only</source>
        <translation>仅轨迹线</translation>
    </message>
    <message>
        <source>Style Configuration</source>
        <translation>样式设置</translation>
    </message>
    <message>
        <source>ICON size</source>
        <translation>图标大小</translation>
    </message>
    <message>
        <source>ICON color</source>
        <translation>图标颜色</translation>
    </message>
    <message>
        <source>Line size</source>
        <translation>线宽</translation>
    </message>
    <message>
        <source>Line color</source>
        <translation>线条颜色</translation>
    </message>
    <message>
        <source>Invoke GE</source>
        <translation>调用 GE</translation>
    </message>
    <message>
        <source>span</source>
        <translation>跨度</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message>
        <source>BD2</source>
        <translation>BD2</translation>
    </message>
    <message>
        <source>Glonass</source>
        <translation>Glonass</translation>
    </message>
    <message>
        <source>Galileo</source>
        <translation>Galileo</translation>
    </message>
    <message>
        <source>SatInView</source>
        <translation>可见卫星</translation>
    </message>
    <message>
        <source>CN0 Table</source>
        <translation>载噪比表</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Brevant Info</source>
        <translation>Brevant 信息</translation>
    </message>
    <message>
        <source>Plot Configuration</source>
        <translation>绘图设置</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>开始转换</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Log File (*.log *.txt);;All Files (*)</source>
        <translation>日志文件 (*.log *.txt);;所有文件 (*)</translation>
    </message>
    <message>
        <source>KMZ File (*.kmz);;All Files (*)</source>
        <translation>KMZ 文件 (*.kmz);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Choose a log first.</source>
        <translation>请先选择日志。</translation>
    </message>
    <message>
        <source>  Ready !</source>
        <translation>  就绪！</translation>
    </message>
    <message>
        <source> Working...</source>
        <translation> 正在处理...</translation>
    </message>
</context>
</TS>
